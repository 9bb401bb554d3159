# SPDX-License-Identifier: GPL-2.0-or-later
"""The search box of the web export on a board of N ads, in headless
Chromium over HTTP on loopback, driven over its DevTools protocol so that
the page runs in real time: for each word, the wall time from the query
(the box's form sent, right after the page's load) to the first results
put into the page, and to the search's end (every part of its word files
read, the count line final), next to their yardstick, the load of the same
index page in the same fresh browser context just before. Prints rows of
the speed table; the first-results row's name also gives the page's own
clock for it.

    python3 bench/web_search_bench.py ZOBEKUTL N [WORD...]

The board's words come from a vocabulary of 4,000 made-up words, drawn as
a real board's are (a few common, most rare); one ad in 10,000 holds the
word zebra, the default query. "bubu" and the words it begins are held by
nearly every ad, and their word file is the largest (about 500 parts at a
million ads); one ad in 50,000 holds bugle, whose few lines are spread
over that same file. Every run has a browser context of its own, so
nothing comes from the browser's cache."""

import datetime
import functools
import http.server
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "scripts"))
from devtools import Browser, wait  # noqa: E402
from web_helpers import ad_record, find_chromium  # noqa: E402

RUNS = 7


def vocabulary(rng):
    syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "to", "vi", "po", "de", "ga", "bu", "fe",
                 "ji", "ho", "wa"]
    words = set()
    while len(words) < 4000:
        words.add("".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))))
    return sorted(words)


def make_board(door, ads):
    rng = random.Random(7)
    words = vocabulary(rng)
    weights = [1.0 / (rank + 1) for rank in range(len(words))]
    per_category = ads // 20
    # Placed today, so that no day limit of the sample's categories drops one.
    today = datetime.date.today().strftime("%Y%m%d").encode()
    for category in range(1, 21):
        out = bytearray()
        for i in range(per_category):
            drawn = rng.choices(words, weights, k=14)
            lines = [" ".join(drawn[k:k + 5]).encode()[:60] for k in (0, 5, 10)]
            if (category * per_category + i) % 10000 == 5000:
                lines.append(b"a zebra for sale")
            if (category * per_category + i) % 50000 == 25000:
                lines.append(b"a bugle too")
            out += ad_record(b"CALLER %d" % (i % 997), today, drawn[0].upper().encode()[:20],
                             lines, b"%d" % (i % 500))
        with open(os.path.join(door, "AD%02d.dat" % category), "wb") as f:
            f.write(out)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


# Tells the bench, through the binding "zobekBench", each time the number
# of results in the page changes, and when the script marks the search
# done (data-search-ms, with the page's own clock).
WATCH = """
var shownLinks = 0;
new MutationObserver(function () {
  var links = document.querySelectorAll("ol.found a").length;
  var done = document.body.getAttribute("data-search-ms");
  if (links !== shownLinks || done !== null) {
    shownLinks = links;
    zobekBench(JSON.stringify({links: links, done: done,
                               first: document.body.getAttribute("data-search-first-ms"),
                               count: (document.querySelector("p.count") || {}).textContent}));
  }
}).observe(document.body, {attributes: true, childList: true, subtree: true});
"""


def one_search(browser, url, word):
    """For a search in a fresh browser context: the page's load, then from
    the query to the first result shown, to the first page of results (20,
    or all there are) and to the search's end, in wall seconds; the page's
    own clock to its first result (ms) and the final count line."""
    tab = browser.new_tab()
    try:
        marks = tab.listen("Runtime.bindingCalled")
        tab.send("Runtime.addBinding", {"name": "zobekBench"})
        load = tab.navigate(url)
        tab.evaluate(WATCH)
        asked = time.monotonic()
        tab.evaluate("document.getElementById('search-words').value = %s;"
                     "document.querySelector('#search form').requestSubmit();" % json.dumps(word))
        seen = []  # (seconds since the query, links in the page)
        while True:
            at, params = wait(marks, "results of " + word)
            mark = json.loads(params["payload"])
            seen.append((at - asked, mark["links"]))
            if mark["done"] is not None:
                break
        page = mark["links"]
        if page == 0:
            sys.exit("search: no result for %s: %s" % (word, mark["count"]))
        first = min(t for t, links in seen if links > 0)
        full = min(t for t, links in seen if links >= page)
        return load, first, full, seen[-1][0], int(mark["first"]), mark["count"]
    finally:
        tab.close()


def main():
    zobekutl, ads = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    words = sys.argv[3:] or ["zebra"]
    chromium = find_chromium()
    work = tempfile.mkdtemp(prefix="zobek-search-bench-", dir=os.environ.get("TMPDIR"))
    try:
        door, site = os.path.join(work, "door"), os.path.join(work, "site")
        shutil.copytree(os.path.join(HERE, "..", "sample"), door)
        make_board(door, ads)
        subprocess.run([zobekutl, "--web", site], cwd=door, check=True, capture_output=True)
        print_rows(chromium, work, site, ads, words)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def print_rows(chromium, work, site, ads, words):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    try:
        with Browser(chromium, tempfile.mkdtemp(dir=work)) as browser:
            one_search(browser, url, words[0])  # the browser's own start-up
            for word in words:
                runs = [one_search(browser, url, word) for _ in range(RUNS)]
                load = statistics.median(r[0] for r in runs)
                first, full, done, own = (statistics.median(r[k] for r in runs)
                                          for k in (1, 2, 3, 4))
                print("| search box in Chromium, first 20 results of \"%s\" (the first one "
                      "after %.0f ms, %.0f ms by the page's clock) | %d | %.3f s "
                      "| page load %.3f s | %.2f | - |"
                      % (word, first * 1000, own, ads, full, load, full / load), flush=True)
                print("| search box in Chromium, all of \"%s\" (%s) | %d | %.3f s "
                      "| page load %.3f s | %.2f | - |"
                      % (word, runs[-1][5], ads, done, load, done / load), flush=True)
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
