# SPDX-License-Identifier: GPL-2.0-or-later
"""The search box of the web export on a board of N ads, in headless
Chromium over HTTP on loopback: the time to the first result of a query,
next to its yardstick, the same browser loading the same index page with
no query. Prints a row of the speed table for each word; in its name, how
long after the page's load the search was done (its first results come no
later).

    python3 bench/web_search_bench.py ZOBEKUTL N [WORD...]

The board's words come from a vocabulary of 4,000 made-up words, drawn as
a real board's are (a few common, most rare); one ad in 10,000 holds the
word zebra, the default query. Runs alternate with the yardstick."""

import datetime
import functools
import http.server
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "scripts"))
from web_helpers import ad_record, find_chromium, headless  # noqa: E402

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
            out += ad_record(b"CALLER %d" % (i % 997), today, drawn[0].upper().encode()[:20],
                             lines, b"%d" % (i % 500))
        with open(os.path.join(door, "AD%02d.dat" % category), "wb") as f:
            f.write(out)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium_dom(chromium, work, url):
    profile = tempfile.mkdtemp(dir=work)
    command = headless(chromium, profile) + ["--virtual-time-budget=20000", "--dump-dom", url]
    start = time.monotonic()
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    took = time.monotonic() - start
    shutil.rmtree(profile, ignore_errors=True)
    return took, done.stdout.decode("utf-8", "replace")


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
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Quiet, directory=site))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        for word in words:
            job, yard = [], []
            for run in range(RUNS):
                for turn in ((0, 1) if run % 2 == 0 else (1, 0)):
                    if turn == 0:
                        took, dom = chromium_dom(chromium, work, base + "?q=" + word)
                        if "data-search-ms" not in dom or 'href="ad/' not in dom:
                            sys.exit("search: no result for " + word)
                        job.append(took)
                    else:
                        yard.append(chromium_dom(chromium, work, base)[0])
            j, y = statistics.median(job), statistics.median(yard)
            # Chromium's virtual time stands still while the page waits for
            # the network, so the page's own clock says little; the
            # difference of the two wall times is what the search took to
            # its last result, and its first came no later.
            print("| search box in Chromium, \"%s\" (done %d ms after the page's load) | %d "
                  "| %.3f s | page load %.3f s | %.2f | - |"
                  % (word, round((j - y) * 1000), ads, j, y, j / y), flush=True)
        server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
