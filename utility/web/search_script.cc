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

  // The categories' names, and their numbers in the order results are shown.
  var names = get("search/categories.txt").then(function (text) {
    var map = { name: {}, order: [] };
    lines(text).forEach(function (l) {
      var tab = l.indexOf("\t");
      map.name[l.slice(0, tab)] = l.slice(tab + 1);
      map.order.push(l.slice(0, tab));
    });
    return map;
  });

  function show(message) {
    while (results.firstChild) results.removeChild(results.firstChild);
    results.appendChild(element("p", message, "count"));
  }

  // The ads of the word files' lines that a word of the query begins, part
  // by part (w-XX.txt, w-XX-1.txt, ... until one is missing), each part's
  // handed to onPart in the order results are shown, then onPart(null) at
  // the end. A few parts are on their way while one is read (ahead of
  // it), fewer for each word when there are more, so that the browser's
  // few connections to the site leave room for the ad lines of the first
  // results. It stops when wanted() says the search is no longer the one
  // asked.
  function matches(w, ahead, onPart, wanted) {
    var part = 0;
    function path(n) { return "search/w-" + bucket(w) + (n > 0 ? "-" + n : "") + ".txt"; }
    function next() {
      if (!wanted()) return Promise.resolve();
      return get(path(part)).then(function (text) {
        if (!wanted()) return;
        if (!text) {
          onPart(null);
          return;
        }
        for (var n = 1; n <= ahead; ++n) get(path(part + n));
        // Straight to the lines that start with the word, past the others.
        var found = [];
        var at = text.lastIndexOf(w, 0) === 0 ? 0 : text.indexOf("\n" + w);
        while (at !== -1) {
          if (text.charAt(at) === "\n") at += 1;
          var tab = text.indexOf("\t", at);
          var end = text.indexOf("\n", at);
          if (end === -1) end = text.length;
          if (tab !== -1 && tab < end) found.push(text.slice(tab + 1, end));
          at = text.indexOf("\n" + w, end);
        }
        part += 1;
        onPart(found);
        return next();
      });
    }
    return next();
  }

  // Where an ad "C.K" comes among the results: by its category's place in
  // categories.txt, then newest (largest K) first, as the word files hold
  // them.
  function ranked(rank, ad) {
    var dot = ad.indexOf(".");
    return [rank[ad.slice(0, dot)], -Number(ad.slice(dot + 1))];
  }
  function before(a, b) { return a[0] < b[0] || (a[0] === b[0] && a[1] < b[1]); }

  var searches = 0;
  function find(query) {
    var search = ++searches;
    var started = performance.now();
    function wanted() { return search === searches; }
    function mark(name) {
      document.body.setAttribute(name, String(Math.round(performance.now() - started)));
    }
    document.body.removeAttribute("data-search-first-ms");
    document.body.removeAttribute("data-search-ms");
    var ws = words(query);
    if (ws.length === 0) {
      show("Type a word of two letters or more.");
      return;
    }
    show("Searching\u2026");
    // Each word's ads as its parts come, and the last one seen. An ad of
    // the first word that comes before every other word's last seen one
    // (or any, once a word's parts are all in) is decided, so that the
    // first results show while later parts still come. One word needs no
    // more than its count: an ad's words lie side by side in a word file,
    // so its lines there follow one another.
    var one = ws.length === 1;
    var sets = ws.map(function () {
      return { seen: one ? null : new Set(), previous: null, last: null, done: false };
    });
    var list = [];  // the first word's ads, when there are more words
    var decided = 0;
    var first = [];
    var total = 0;
    var drawing = Promise.resolve();
    function take(ad) {
      if (first.length < shown) first.push(ad);
      total += 1;
    }
    function draw(done) {
      var ads = first.slice();
      var count = total;
      drawing = drawing.then(function () {
        if (!wanted()) return;
        return render(ads, count, done, wanted).then(function () {
          if (!wanted()) return;
          if ((ads.length > 0 || done) &&
              !document.body.hasAttribute("data-search-first-ms")) {
            mark("data-search-first-ms");
          }
          if (done) mark("data-search-ms");
        });
      });
    }
    names.then(function (map) {
      var rank = {};
      map.order.forEach(function (category, i) { rank[category] = i; });
      function known(ad) {
        var at = null;
        return sets.every(function (set) {
          if (set.done || set.seen.has(ad)) return true;
          if (at === null) at = ranked(rank, ad);
          return set.last !== null && before(at, set.last);
        });
      }
      function decide() {
        for (; decided < list.length; ++decided) {
          var ad = list[decided];
          if (!known(ad)) break;
          if (sets.every(function (set) { return set.seen.has(ad); })) take(ad);
        }
      }
      var drawn = 0;
      var ahead = Math.max(1, Math.floor(3 / ws.length));
      return Promise.all(ws.map(function (w, i) {
        return matches(w, ahead, function (ads) {
          var set = sets[i];
          if (ads === null) {
            set.done = true;
          } else {
            ads.forEach(function (ad) {
              if (ad === set.previous) return;
              set.previous = ad;
              if (one) {
                take(ad);
              } else if (!set.seen.has(ad)) {
                set.seen.add(ad);
                if (i === 0) list.push(ad);
              }
            });
            if (!one && ads.length > 0) set.last = ranked(rank, ads[ads.length - 1]);
          }
          if (!one) decide();
          if (first.length > drawn) {
            drawn = first.length;
            if (!sets.every(function (s) { return s.done; })) draw(false);
          }
        }, wanted);
      }));
    }).then(function () {
      if (wanted()) draw(true);
    });
  }

  // ads: the first results, "C.K" in the order shown; count: all found so
  // far; done: the search is over, else it goes on.
  function render(ads, count, done, wanted) {
    var first = ads.map(function (ad) {
      var dot = ad.indexOf(".");
      return { category: ad.slice(0, dot), place: Number(ad.slice(dot + 1)) };
    });
    var chunks = {};
    first.forEach(function (ad) {
      chunks["search/a-" + ad.category + "-" + Math.floor(ad.place / 1000) + ".txt"] = true;
    });
    var paths = Object.keys(chunks);
    return Promise.all([names].concat(paths.map(get))).then(function (texts) {
      if (!wanted()) return;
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
      } else if (count === 0) {
        total = "No ad found.";
      } else {
        total = count === 1 ? "1 ad found" : count + " ads found";
        if (count > first.length) total += ", the first " + first.length + " shown";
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
        var meta = [texts[0].name[ad.category] || ""];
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
