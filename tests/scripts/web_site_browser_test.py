# SPDX-License-Identifier: GPL-2.0-or-later
"""The web export's site as visitors, feed readers, search engines and text
browsers meet it, served over HTTP on loopback: an ad's address that
survives 100 new ads, a renewal and the deletion of another (also one of
the same seller and day), the page of a gone ad removed, the feed of every category, the sitemap and robots.txt with
--base-url, the search box finding an ad by a word of its description on a
board of 10,000 ads (and the page without script), its first results shown
while later parts of a word file are still on their way and two words done
without them, the Content-Security-Policy letting the one script run and
no other, lynx and w3m keeping the fields apart, and tidy finding nothing
to say.

Run by ctest as: web_site_browser_test.py ZOBEKUTL SAMPLE_DIR"""

import contextlib
import datetime
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, wait  # noqa: E402
from web_helpers import DomReader, ad_record, find_chromium, headless  # noqa: E402
from web_helpers import program_and_sample, sample_door  # noqa: E402

ZOBEKUTL, SAMPLE = program_and_sample()
ATOM = "{http://www.w3.org/2005/Atom}"
SITEMAP = "{http://www.sitemaps.org/schemas/sitemap/0.9}"
RECORD = 470
WORDS = [b"red", b"blue", b"green", b"fast", b"cheap", b"mint", b"used", b"boxed", b"rare",
         b"old", b"new", b"big", b"small", b"works", b"spare", b"parts", b"manual", b"cable"]


def day(back):
    return (datetime.date.today() - datetime.timedelta(days=back)).strftime("%Y%m%d").encode()


def board_ads(category, count, title=b"ITEM"):
    """count ads of a category, each with a few words of WORDS."""
    out = b""
    for i in range(count):
        words = b" ".join(WORDS[(i * 7 + k * 3 + category) % len(WORDS)] for k in range(4))
        out += ad_record(b"SELLER %d" % (i % 97), day(i % 25), b"%s %d-%d" % (title, category, i),
                         [words, b"ask for details"], b"%d" % (10 + i % 90))
    return out


class Served:
    """The site folder over HTTP on 127.0.0.1, as a web server serves it.
    While held(pattern) lasts, the answers to the addresses it matches
    wait until it ends, as those of a slow server would."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.held = None
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    @contextlib.contextmanager
    def held(self, pattern):
        gate = threading.Event()
        self.server.held = (re.compile(pattern), gate)
        try:
            yield
        finally:
            self.server.held = None
            gate.set()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves 404.html for an address that leads nowhere, as a web server
    set up as docs/web-export.md says does."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        held = self.server.held
        if held and held[0].search(self.path):
            held[1].wait(120)
        super().do_GET()

    def send_error(self, code, message=None, explain=None):
        page = os.path.join(self.directory, "404.html")
        if code != 404 or not os.path.isfile(page):
            return super().send_error(code, message, explain)
        with open(page, "rb") as f:
            body = f.read()
        self.send_response(404)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class WebSiteBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.chromium = find_chromium()
        cls.work, cls.door, cls.site = sample_door(SAMPLE, "zobek-site-")
        # 10,000 ads over the twenty categories; one of them says zeppelin.
        for category in range(1, 21):
            ads = board_ads(category, 500)
            if category == 7:
                ads += ad_record(b"ANN", day(4), b"AIRSHIP MODEL",
                                 [b"1:200 scale", b"a zeppelin in its box", b"<b>&amp;</b>"],
                                 b"75")
                # Two ads of one seller on one day.
                ads += ad_record(b"BOB", day(3), b"KAYAK", [b"with its paddle"], b"300")
                ads += ad_record(b"BOB", day(3), b"CANOE", [b"seats two"], b"400")
            with open(os.path.join(cls.door, "AD%02d.dat" % category), "wb") as f:
                f.write(ads)
        cls.served = Served(cls.site)
        cls.export(cls)

    @classmethod
    def tearDownClass(cls):
        cls.served.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def export(self, *extra):
        done = subprocess.run(
            [ZOBEKUTL, "--web", self.site, "--board-url", "telnet://bbs.example.org",
             "--base-url", self.served.base] + list(extra),
            cwd=self.door, stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        assert done.returncode == 0, done.stderr.decode(errors="replace")

    def chromium_run(self, *args):
        command = headless(self.chromium, tempfile.mkdtemp(dir=self.work))
        done = subprocess.run(command + list(args), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        return done.stdout.decode("utf-8")

    def dom(self, path, *extra):
        reader = DomReader()
        reader.feed(self.chromium_run("--virtual-time-budget=10000", *extra, "--dump-dom",
                                      self.served.base + path))
        self.assertTrue(reader.all("body"), path)
        return reader

    def ad_page_of(self, category_page, title):
        for tag, attrs, text in self.dom(category_page).elements:
            if tag == "a" and text == title:
                return attrs["href"]
        self.fail("no %s on %s" % (title, category_page))

    def test_an_ads_address_outlives_new_ads_a_renewal_and_deletions(self):
        address = self.ad_page_of("category-07.html", "AIRSHIP MODEL")
        self.assertRegex(address, r"^ad/[0-9a-f-]{36}\.html$")
        gone = self.ad_page_of("category-07.html", "ITEM 7-499")
        kayak = self.ad_page_of("category-07.html", "KAYAK")
        canoe = self.ad_page_of("category-07.html", "CANOE")
        path = os.path.join(self.door, "AD07.dat")
        with open(path, "rb") as f:
            kept = f.read()
        with open(path, "r+b") as f:
            # ITEM 7-499 is the last record before the airship's: deleted.
            f.seek(499 * RECORD + RECORD - 1)
            f.write(b"\x01")
            # The airship renewed: the door gives it today's date.
            f.seek(500 * RECORD + 42)
            f.write(day(0))
            # The kayak, the seller's first ad of that day, deleted.
            f.seek(501 * RECORD + RECORD - 1)
            f.write(b"\x01")
            f.seek(0, os.SEEK_END)
            f.write(board_ads(7, 100, b"LATER"))
        try:
            self.export()
            page = self.dom(address)
            self.assertEqual(page.all("h2")[0][2], "AIRSHIP MODEL")
            self.assertEqual(page.all("time")[0][1]["datetime"],
                             datetime.date.today().isoformat())
            self.assertEqual(self.ad_page_of("category-07-3.html", "AIRSHIP MODEL"), address)
            # The canoe keeps its own address; the kayak's is gone, not the
            # canoe's.
            self.assertEqual(self.ad_page_of("category-07-3.html", "CANOE"), canoe)
            self.assertEqual(self.dom(canoe).all("h2")[0][2], "CANOE")
            for address_gone in (gone, kayak):
                self.assertFalse(os.path.exists(os.path.join(self.site, address_gone)))
                # The web server answers 404 there, with the way back.
                missing = self.dom(address_gone)
                self.assertEqual(missing.all("h2")[0][2], "No such page")
                self.assertEqual([e[1]["href"] for e in missing.all("a")
                                  if e[2] == "All categories"],
                                 [self.served.base + "index.html"] * 2)
        finally:
            with open(path, "wb") as f:
                f.write(kept)
            self.export()

    def test_every_category_has_its_feed(self):
        for category in range(1, 21):
            name = "category-%02d.xml" % category
            feed = ET.parse(os.path.join(self.site, name)).getroot()
            self.assertEqual(feed.tag, ATOM + "feed", name)
            entries = feed.findall(ATOM + "entry")
            self.assertEqual(len(entries), 50, name)
            for entry in entries:
                self.assertEqual(entry.find(ATOM + "category").get("term"), str(category))
                href = entry.find(ATOM + "link").get("href")
                self.assertTrue(href.startswith(self.served.base + "ad/"), href)
                self.assertTrue(os.path.isfile(os.path.join(self.site, href[len(self.served.base):])))
        links = [e[1]["href"] for e in self.dom("category-07.html").all("link")
                 if e[1].get("type") == "application/atom+xml"]
        self.assertEqual(links, ["category-07.xml"])

    def test_sitemap_and_robots(self):
        with open(os.path.join(self.site, "robots.txt")) as f:
            self.assertIn("Sitemap: %ssitemap.xml\n" % self.served.base, f.read())
        urls = [loc.text for loc in ET.parse(os.path.join(self.site, "sitemap.xml")).iter(SITEMAP + "loc")]
        ads = [u for u in urls if "/ad/" in u]
        self.assertEqual(len(ads), 10003)
        self.assertEqual(len(set(urls)), len(urls))
        for url in urls:
            self.assertTrue(url.startswith(self.served.base), url)
            self.assertTrue(os.path.isfile(os.path.join(self.site, url[len(self.served.base):])), url)
        self.assertEqual(sorted(ads), sorted(self.served.base + "ad/" + name
                                             for name in os.listdir(os.path.join(self.site, "ad"))))

    def test_the_search_box_finds_an_ad_by_a_word_of_its_description(self):
        page = self.dom("index.html?q=Zeppelin")
        found = [e for e in page.all("a") if e[1].get("href", "").startswith("ad/")]
        self.assertEqual([e[2] for e in found], ["AIRSHIP MODEL"])
        self.assertEqual(found[0][1]["href"], self.ad_page_of("category-07.html", "AIRSHIP MODEL"))
        self.assertIn("1 ad found", "".join(e[2] for e in page.all("p", "count")))
        self.assertIn("data-search-ms", page.all("body")[0][1])
        # Two words find the ads that have both; a start of a word is enough.
        both = self.dom("index.html?q=airsh%20box")
        self.assertEqual([e[2] for e in both.all("a") if e[1].get("href", "").startswith("ad/")],
                         ["AIRSHIP MODEL"])
        many = self.dom("index.html?q=cable")
        counted = "".join(e[2] for e in many.all("p", "count"))
        self.assertRegex(counted, r"^[0-9]+ ads found, the first 20 shown$")
        self.assertEqual(len([e for e in many.all("a") if e[1].get("href", "").startswith("ad/")]),
                         20)
        # What the index holds is shown as text.
        self.assertEqual(page.all("b"), [])

    def found(self, query):
        """The count line and the results' addresses, the search done."""
        page = self.dom("index.html?q=" + query)
        return ("".join(e[2] for e in page.all("p", "count")),
                [e[1]["href"] for e in page.all("a") if e[1].get("href", "").startswith("ad/")])

    @contextlib.contextmanager
    def cut(self, bucket, lines_per_part):
        """The word file w-BUCKET.txt cut into parts at line ends, as the
        export cuts one past 256 KB, while the block lasts."""
        whole = os.path.join(self.site, "search", "w-%s.txt" % bucket)
        with open(whole) as f:
            lines = f.read().splitlines(keepends=True)
        parts = [lines[i:i + lines_per_part] for i in range(0, len(lines), lines_per_part)]
        self.assertGreater(len(parts), 3)
        try:
            for number, part in enumerate(parts):
                name = "w-%s.txt" % bucket if number == 0 else "w-%s-%d.txt" % (bucket, number)
                with open(os.path.join(self.site, "search", name), "w") as f:
                    f.write("".join(part))
            yield
        finally:
            for number in range(1, len(parts)):
                os.remove(os.path.join(self.site, "search", "w-%s-%d.txt" % (bucket, number)))
            with open(whole, "w") as f:
                f.write("".join(lines))

    def test_a_word_file_in_parts_gives_the_same_results(self):
        whole = self.found("cable")
        with self.cut("ca", 25):
            self.assertEqual(self.found("cable"), whole)

    # Tells the test, each time the results change, what the page shows.
    WATCH = """
        new MutationObserver(function () {
          var links = Array.from(document.querySelectorAll("ol.found a"),
                                 function (a) { return a.getAttribute("href"); });
          zobekTest(JSON.stringify({links: links,
                                    count: document.querySelector("p.count").textContent,
                                    done: document.body.hasAttribute("data-search-ms")}));
        }).observe(document.body, {attributes: true, childList: true, subtree: true});"""

    def watched(self, browser):
        """A fresh tab on the index page, and the queue of what it shows."""
        tab = browser.new_tab()
        marks = tab.listen("Runtime.bindingCalled")
        tab.send("Runtime.addBinding", {"name": "zobekTest"})
        tab.navigate(self.served.base + "index.html")
        tab.evaluate(self.WATCH)
        return tab, marks

    @staticmethod
    def ask(tab, query):
        tab.evaluate("document.getElementById('search-words').value = '%s';"
                     "document.querySelector('#search form').requestSubmit();" % query)

    @staticmethod
    def shown_until(marks, what, done):
        while True:
            seen = json.loads(wait(marks, what, 30)[1]["payload"])
            if done(seen):
                return seen

    def test_the_first_results_show_while_later_parts_are_on_their_way(self):
        # Each query's word files in parts of 25 lines, every part from the
        # fourth on held back by the server: the first 20 are shown and the
        # count waits; once the parts come, the count is the whole file's,
        # and the 20 shown first were the right ones. Two words: the ads of
        # both, as far as both files have been read.
        with Browser(self.chromium, tempfile.mkdtemp(dir=self.work)) as browser:
            for query, buckets in (("cable", ["ca"]), ("cable spare", ["ca", "sp"])):
                with self.subTest(query=query):
                    count, links = self.found(query.replace(" ", "%20"))
                    self.assertRegex(count, r"^[0-9]+ ads found, the first 20 shown$")
                    with contextlib.ExitStack() as cuts:
                        for bucket in buckets:
                            cuts.enter_context(self.cut(bucket, 25))
                        tab, marks = self.watched(browser)
                        with self.served.held(r"/search/w-..-([3-9]|[1-9][0-9]+)\.txt"):
                            self.ask(tab, query)
                            seen = self.shown_until(marks, "the first results",
                                                    lambda seen: len(seen["links"]) >= 20)
                            self.assertEqual(seen, {"links": links, "done": False,
                                                    "count": "Searching\u2026 the first 20 shown"})
                        # Let go: the parts come, the count follows.
                        seen = self.shown_until(marks, "the count", lambda seen: seen["done"])
                        self.assertEqual((seen["count"], seen["links"]), (count, links))
                        tab.close()

    def test_two_words_are_done_once_the_rarer_ones_ads_are_passed(self):
        # The one zeppelin is in category 7, about a third into the word
        # file of box and boxed: the search is over there, with no need of
        # the parts past it, which the server holds back.
        with Browser(self.chromium, tempfile.mkdtemp(dir=self.work)) as browser:
            later = r"/search/w-bo-([4-9][0-9]|[1-9][0-9]{2,})\.txt"
            with self.cut("bo", 25), self.served.held(later):
                self.assertTrue(os.path.exists(os.path.join(self.site, "search", "w-bo-60.txt")))
                tab, marks = self.watched(browser)
                self.ask(tab, "zeppelin box")
                seen = self.shown_until(marks, "the search's end", lambda seen: seen["done"])
                self.assertEqual(seen["count"], "1 ad found")
                self.assertEqual(seen["links"],
                                 [self.ad_page_of("category-07.html", "AIRSHIP MODEL")])
                tab.close()

    def test_without_script_the_box_is_a_link_to_the_categories(self):
        # The index as a browser without script has it: the script never
        # runs. (Chromium's dump of the DOM needs script itself.)
        with open(os.path.join(self.site, "index.html")) as f:
            index = f.read()
        with open(os.path.join(self.site, "noscript.html"), "w") as f:
            f.write(index.replace('<script src="search.js" defer></script>\n', ""))
        try:
            page = self.dom("noscript.html?q=zeppelin")
        finally:
            os.remove(os.path.join(self.site, "noscript.html"))
        self.assertEqual(page.all("form"), [])
        box = [e for e in page.elements if e[1].get("id") == "search"][0]
        self.assertEqual(box[2].strip(), "Find an ad in the categories below.")
        self.assertEqual([e[1]["href"] for e in page.all("a") if e[2] == "the categories"],
                         ["#categories"])
        self.assertEqual([e for e in page.elements if e[1].get("id") == "categories"][0][0], "h2")
        lynx = subprocess.run(["lynx", "-dump", "-nolist", os.path.join(self.site, "index.html")],
                              capture_output=True, timeout=60).stdout.decode("utf-8")
        self.assertIn("Find an ad in the categories below.", " ".join(lynx.split()))

    def test_the_policy_lets_the_one_script_run_and_no_other(self):
        with open(os.path.join(self.site, "index.html")) as f:
            index = f.read()
        policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', index).group(1)
        self.assertIn("script-src 'self'", policy)
        self.assertEqual(re.findall(r"<script[^>]*>", index), ['<script src="search.js" defer>'])
        # A page of the site with an inline script and one from elsewhere
        # besides: those two never run, the site's own does.
        planted = index.replace("</head>", "<script>document.title='inline ran'</script>\n"
                                "<script src=\"https://example.org/x.js\"></script>\n</head>")
        with open(os.path.join(self.site, "planted.html"), "w") as f:
            f.write(planted)
        try:
            page = self.dom("planted.html?q=zeppelin")
            self.assertNotEqual(page.all("title")[0][2], "inline ran")
            self.assertEqual([e[2] for e in page.all("a") if e[1].get("href", "").startswith("ad/")],
                             ["AIRSHIP MODEL"])
        finally:
            os.remove(os.path.join(self.site, "planted.html"))

    def test_text_browsers_keep_the_fields_apart(self):
        for browser in (["lynx", "-dump", "-nolist", "-display_charset=utf-8"], ["w3m", "-dump"]):
            with self.subTest(browser=browser[0]):
                index = subprocess.run(browser + [os.path.join(self.site, "index.html")],
                                       capture_output=True, timeout=60).stdout.decode("utf-8")
                self.assertRegex(index, r"FOR SALE - COMPUTERS\s*\u00b7\s*500 ads\s*\u00b7\s*newest")
                page = subprocess.run(browser + [os.path.join(self.site, "category-07.html")],
                                      capture_output=True, timeout=60).stdout.decode("utf-8")
                self.assertRegex(page, r"AIRSHIP MODEL\s+\$75 \u00b7 placed")
                self.assertRegex(page, r"503 ads \u00b7 page 1 of 11")

    def test_tidy_finds_no_fault(self):
        ad = self.ad_page_of("category-07.html", "AIRSHIP MODEL")
        for name in ("index.html", "category-07.html", "category-07-2.html", ad, "404.html"):
            with self.subTest(page=name):
                done = subprocess.run(["tidy", "-q", "-e", os.path.join(self.site, name)],
                                      capture_output=True, timeout=60)
                self.assertEqual(done.stderr.decode(), "")
                self.assertEqual(done.returncode, 0)


if __name__ == "__main__":
    unittest.main()
