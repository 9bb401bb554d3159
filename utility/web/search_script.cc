// SPDX-License-Identifier: GPL-2.0-or-later
#include "utility/web/search_script.h"

namespace zobek {
namespace {

// The word rules are those of search_words() and search_bucket(): runs of
// ASCII letters and digits and of characters beyond ASCII, in lower case,
// two long at least; the file by the first two when both are ASCII
// letters or digits. A word of the query matches every indexed word it
// begins; an ad is found when each word of the query matches one of its.
constexpr const char* kScript = R"js("use strict";
(function () {
  var box = document.getElementById("search");
  if (!box || !window.fetch || !window.Promise || !window.Set) return;
  var shown = 20;
  var cache = {};
  function get(path) {
    if (!cache[path]) {
      cache[path] = fetch(path).then(function (r) { return r.ok ? r.text() : ""; },
                                     function () { return ""; });
    }
    return cache[path];
  }
  function words(text) {
    return text.toLowerCase().split(/[^a-z0-9\u0080-\uffff]+/).filter(function (w) {
      return w.length >= 2;
    });
  }
  function bucket(w) { return /^[a-z0-9]{2}/.test(w) ? w.slice(0, 2) : "_"; }
  function element(tag, text, cls) {
    var e = document.createElement(tag);
    if (text) e.textContent = text;
    if (cls) e.className = cls;
    return e;
  }
  function lines(text) {
    return text.split("\n").filter(function (l) { return l.length > 0; });
  }

  var form = element("form");
  form.setAttribute("role", "search");
  var label = element("label", "Search the ads ");
  label.htmlFor = "search-words";
  var input = element("input");
  input.type = "search";
  input.id = "search-words";
  input.name = "q";
  input.autocomplete = "off";
  var button = element("button", "Search");
  button.type = "submit";
  form.appendChild(label);
  form.appendChild(input);
  form.appendChild(button);
  var results = element("div", "", "results");
  results.setAttribute("aria-live", "polite");
  while (box.firstChild) box.removeChild(box.firstChild);
  box.appendChild(form);
  box.appendChild(results);

  var names = get("search/categories.txt").then(function (text) {
    var map = {};
    lines(text).forEach(function (l) {
      var tab = l.indexOf("\t");
      map[l.slice(0, tab)] = l.slice(tab + 1);
    });
    return map;
  });

  function show(message) {
    while (results.firstChild) results.removeChild(results.firstChild);
    results.appendChild(element("p", message, "count"));
  }

  // The ads of the word files' lines that a word of the query begins, part
  // by part (w-XX.txt, w-XX-1.txt, ... until one is missing), each part's
  // handed to onPart in the order results are shown.
  function matches(w, onPart) {
    var part = 0;
    function path(n) { return "search/w-" + bucket(w) + (n > 0 ? "-" + n : "") + ".txt"; }
    function next() {
      return get(path(part)).then(function (text) {
        if (!text) return null;
        get(path(part + 1));  // on its way while this one is read
        var found = [];
        lines(text).forEach(function (l) {
          var tab = l.indexOf("\t");
          if (tab >= w.length && l.lastIndexOf(w, 0) === 0) found.push(l.slice(tab + 1));
        });
        onPart(found);
        part += 1;
        return next();
      });
    }
    return next();
  }

  var searches = 0;
  function find(query) {
    var search = ++searches;
    var started = performance.now();
    var timed = false;
    var ws = words(query);
    if (ws.length === 0) {
      show("Type a word of two letters or more.");
      return;
    }
    show("Searching\u2026");
    function shown_now(ads, done) {
      if (search !== searches) return Promise.resolve();
      return render(ads, done).then(function () {
        if (!timed) {
          timed = true;
          document.body.setAttribute("data-search-ms",
                                     String(Math.round(performance.now() - started)));
        }
      });
    }
    var sets = ws.map(function () { return { seen: new Set(), list: [] }; });
    var early = null;
    Promise.all(ws.map(function (w, i) {
      return matches(w, function (found) {
        found.forEach(function (ad) {
          if (!sets[i].seen.has(ad)) {
            sets[i].seen.add(ad);
            sets[i].list.push(ad);
          }
        });
        // One word: its first results as soon as a part holds them.
        if (ws.length === 1 && early === null && sets[0].list.length >= shown) {
          early = shown_now(sets[0].list.slice(0, shown), false);
        }
      });
    })).then(function () {
      var ads = sets[0].list.filter(function (ad) {
        return sets.every(function (set) { return set.seen.has(ad); });
      });
      return Promise.resolve(early).then(function () { return shown_now(ads, true); });
    });
  }

  // ads: "C.K" in the order shown; done: all of them, else the first ones
  // while the search goes on.
  function render(ads, done) {
    var first = ads.slice(0, shown).map(function (ad) {
      var dot = ad.indexOf(".");
      return { category: ad.slice(0, dot), place: Number(ad.slice(dot + 1)) };
    });
    var chunks = {};
    first.forEach(function (ad) {
      chunks["search/a-" + ad.category + "-" + Math.floor(ad.place / 1000) + ".txt"] = true;
    });
    var paths = Object.keys(chunks);
    return Promise.all([names].concat(paths.map(get))).then(function (texts) {
      var byAd = {};
      paths.forEach(function (path, i) {
        var category = path.split("-")[1];
        lines(texts[i + 1]).forEach(function (l) {
          var f = l.split("\t");
          byAd[category + "." + f[0]] = f;
        });
      });
      while (results.firstChild) results.removeChild(results.firstChild);
      var total;
      if (!done) {
        total = "Searching\u2026 the first " + first.length + " shown";
      } else if (ads.length === 0) {
        total = "No ad found.";
      } else {
        total = ads.length === 1 ? "1 ad found" : ads.length + " ads found";
        if (ads.length > first.length) total += ", the first " + first.length + " shown";
      }
      results.appendChild(element("p", total, "count"));
      var list = element("ol", "", "found");
      first.forEach(function (ad) {
        var f = byAd[ad.category + "." + ad.place];
        if (!f || !/^[0-9a-f-]{36}$/.test(f[1])) return;
        var item = element("li");
        var link = element("a", f[2] || "(no title)");
        link.href = "ad/" + f[1] + ".html";
        item.appendChild(link);
        var meta = [texts[0][ad.category] || ""];
        if (f[3]) meta.push("$" + f[3]);
        if (f[4]) meta.push(f[4]);
        item.appendChild(element("span", " \u00b7 " + meta.join(" \u00b7 "), "meta"));
        list.appendChild(item);
      });
      if (list.firstChild) results.appendChild(list);
    });
  }

  form.addEventListener("submit", function (event) {
    event.preventDefault();
    find(input.value);
  });
  var asked = new URLSearchParams(window.location.search).get("q");
  if (asked) {
    input.value = asked;
    find(asked);
  }
})();
)js";

}  // namespace

std::string search_script() { return kScript; }

}  // namespace zobek
