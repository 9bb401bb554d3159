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
  // results. It stops when wanted() says the search is over or no longer
  // the one asked.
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

  // Where an ad "C.K" comes among the results, as a number that grows
  // along them: by its category's place in categories.txt (rank; one that
  // is not there comes last), then newest (largest K) first, as the word
  // files hold them.
  function order(rank, ad) {
    var dot = ad.indexOf(".");
    var category = rank.place[ad.slice(0, dot)];
    if (category === undefined) category = rank.count;
    return category * 1e9 - Number(ad.slice(dot + 1));
  }

  var searches = 0;
  function find(query) {
    var search = ++searches;
    var started = performance.now();
    var over = false;
    function wanted() { return search === searches && !over; }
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
    // Each word's ads in the order shown, as its parts come. An ad's words
    // lie side by side in a word file, so its lines there follow one
    // another: one word's ads are counted as they come. With more words,
    // their lists are walked together: an ad is found when it heads every
    // list; one that comes before another list's head is in no result.
    // So the first results show while later parts still come, and the
    // search is over as soon as one word's list is read to its end.
    var one = ws.length === 1;
    var lists = ws.map(function () {
      return { ads: [], keys: [], at: 0, previous: null, done: false };
    });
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
        if (search !== searches) return;
        return render(ads, count, done).then(function () {
          if (search !== searches) return;
          if ((ads.length > 0 || done) &&
              !document.body.hasAttribute("data-search-first-ms")) {
            mark("data-search-first-ms");
          }
          if (done) mark("data-search-ms");
        });
      });
    }
    function walk() {
      function read(list) { return list.at === list.ads.length; }
      for (;;) {
        if (lists.some(function (list) { return list.done && read(list); })) {
          over = true;
          return;
        }
        if (lists.some(read)) return;  // until more comes
        var top = -Infinity;
        lists.forEach(function (list) { top = Math.max(top, list.keys[list.at]); });
        var all = true;
        lists.forEach(function (list) {
          while (list.at < list.ads.length && list.keys[list.at] < top) list.at += 1;
          if (list.at === list.ads.length || list.keys[list.at] !== top) all = false;
        });
        if (!all) continue;
        take(lists[0].ads[lists[0].at]);
        lists.forEach(function (list) { list.at += 1; });
      }
    }
    names.then(function (map) {
      var rank = { place: {}, count: map.order.length };
      map.order.forEach(function (category, i) { rank.place[category] = i; });
      var ahead = Math.max(1, Math.floor(3 / ws.length));
      var drawn = 0;
      return Promise.all(ws.map(function (w, i) {
        return matches(w, ahead, function (ads) {
          var list = lists[i];
          if (ads === null) {
            list.done = true;
          } else {
            if (!one) {
              list.ads = list.ads.slice(list.at);
              list.keys = list.keys.slice(list.at);
              list.at = 0;
            }
            ads.forEach(function (ad) {
              if (ad === list.previous) return;
              list.previous = ad;
              if (one) {
                take(ad);
              } else {
                list.ads.push(ad);
                list.keys.push(order(rank, ad));
              }
            });
          }
          if (!one) walk();
          if (first.length > drawn && !over && !lists.every(function (l) { return l.done; })) {
            drawn = first.length;
            draw(false);
          }
        }, wanted);
      }));
    }).then(function () {
      if (search === searches) draw(true);
    });
  }

  // ads: the first results, "C.K" in the order shown; count: all found so
  // far; done: the search is over, else it goes on.
  function render(ads, count, done) {
    var search = searches;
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
      if (search !== searches) return;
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
