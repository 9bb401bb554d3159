# SPDX-License-Identifier: GPL-2.0-or-later
"""zobekutl --web in a real browser: headless Chromium opens the pages from
disk and the test reads the DOM it built. Names and counts of the index, a
hostile title shown as text with no script element, CP437 characters, links
that all reach a page of the site, a feed that parses as Atom, and pages
that render to a screenshot.

Run by ctest as: web_browser_test.py ZOBEKUTL SAMPLE_DIR"""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_helpers import DomReader, ad_record, find_chromium, headless  # noqa: E402
from web_helpers import program_and_sample, sample_door  # noqa: E402

ZOBEKUTL, SAMPLE = program_and_sample()
ATOM = "{http://www.w3.org/2005/Atom}"


class WebBrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.chromium = find_chromium()
        cls.work, cls.door, cls.site = sample_door(SAMPLE, "zobek-web-")
        today = datetime.date.today()
        day = lambda back: (today - datetime.timedelta(days=back)).strftime("%Y%m%d").encode()
        with open(os.path.join(cls.door, "AD01.dat"), "wb") as f:
            f.write(ad_record(b"JOHN DOE", day(3), b"486DX2 COMPUTER",
                              [b"8 MB RAM, 340 MB disk", b"Works fine"], b"250", b"555-0100"))
            f.write(ad_record(b"ANN", day(2), b"<script>alert(1)",
                              [b"\x80a va \xe1 \xb0\xb1\xb2 \x9b5"], b"5"))
            f.write(ad_record(b"ANN", day(1), b"GONE", [], b"1", deleted=1))
        # 55 ads: two pages.
        with open(os.path.join(cls.door, "AD06.dat"), "wb") as f:
            for i in range(55):
                f.write(ad_record(b"BOB", day(i % 30), b"CAR %02d" % i, [b"Runs"], b"900"))
        cls.export = subprocess.run(
            [ZOBEKUTL, "--web", cls.site, "--board-url", "telnet://bbs.example.org"],
            cwd=cls.door, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        cls.profile = os.path.join(cls.work, "profile")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def chromium_args(self, *extra):
        os.makedirs(self.profile, exist_ok=True)
        return headless(self.chromium, tempfile.mkdtemp(dir=self.profile)) + list(extra)

    def dom(self, page):
        url = "file://" + os.path.join(self.site, page)
        done = subprocess.run(self.chromium_args("--dump-dom", url), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        reader = DomReader()
        reader.feed(done.stdout.decode("utf-8"))
        self.assertTrue(reader.all("body"), page)
        return reader

    def test_export_ran(self):
        self.assertEqual(self.export.returncode, 0, self.export.stderr)

    def test_index_names_and_counts(self):
        index = self.dom("index.html")
        self.assertEqual(index.all("h1")[0][2].strip(), "ZOBEK Demo BBS")
        items = index.all("li")
        self.assertEqual(len(items), 20)
        first = items[0]
        self.assertIn("FOR SALE - COMPUTERS", first[2])
        self.assertEqual([e[2] for e in index.all("span", "count")][:6],
                         ["2 ads", "no ads", "no ads", "no ads", "no ads", "55 ads"])
        self.assertEqual(index.all("a")[1][1]["href"], "category-01.html")

    def test_hostile_title_is_text_and_cp437_is_right(self):
        page = self.dom("category-01.html")
        titles = [e[2] for e in page.all("h3")]
        self.assertEqual(titles, ["<script>alert(1)", "486DX2 COMPUTER"])
        self.assertEqual(page.all("script"), [])
        self.assertEqual(page.all("p", "description")[0][2],
                         "\u00c7a va \u00df \u2591\u2592\u2593 \u00a25")
        self.assertEqual([e[2] for e in page.all("span", "price")], ["$5", "$250"])
        # No seller or phone without the sysop's say-so.
        body = "".join(e[2] for e in page.all("main"))
        self.assertNotIn("JOHN DOE", body)
        self.assertNotIn("555-0100", body)
        # Each ad's own page answers it on the board, naming it.
        own = self.dom([a[1]["href"] for a in page.all("a") if a[2] == "486DX2 COMPUTER"][0])
        answers = [e for e in own.all("a") if e[2].startswith("Answer this ad")]
        self.assertEqual([(a[1]["href"], a[2]) for a in answers],
                         [("telnet://bbs.example.org", "Answer this ad on ZOBEK Demo BBS: look in "
                           "FOR SALE - COMPUTERS for \u201c486DX2 COMPUTER\u201d")])
        policy = [e[1]["content"] for e in page.all("meta")
                  if e[1].get("http-equiv") == "Content-Security-Policy"]
        self.assertEqual(len(policy), 1)
        self.assertIn("default-src 'none'", policy[0])

    def test_pages_of_fifty(self):
        first, second = self.dom("category-06.html"), self.dom("category-06-2.html")
        self.assertEqual(len(first.all("article")), 50)
        self.assertEqual(len(second.all("article")), 5)
        self.assertEqual([a[1]["href"] for a in first.all("a") if a[1].get("rel") == "next"],
                         ["category-06-2.html"] * 2)
        self.assertEqual([a[1]["href"] for a in second.all("a") if a[1].get("rel") == "prev"],
                         ["category-06.html"] * 2)

    def test_every_link_reaches_a_page_of_the_site(self):
        # 404.html is shown at any address, so its links do not start here.
        pages = sorted(p for p in os.listdir(self.site)
                       if p.endswith(".html") and p != "404.html")
        pages += ["ad/" + p for p in sorted(os.listdir(os.path.join(self.site, "ad")))[:3]]
        self.assertEqual(len(pages), 1 + 20 + 1 + 3)
        seen = 0
        for page in pages:
            reader = self.dom(page)
            for tag, attrs, _ in reader.elements:
                href = attrs.get("href") if tag in ("a", "link") else None
                if href is None or href.startswith("telnet://"):
                    continue
                path = os.path.join(self.site, os.path.dirname(page),
                                    urllib.parse.urldefrag(href)[0])
                self.assertTrue(os.path.isfile(path), page + " -> " + href)
                seen += 1
        self.assertGreater(seen, 100)

    def test_feed_is_atom(self):
        feed = ET.parse(os.path.join(self.site, "feed.xml")).getroot()
        self.assertEqual(feed.tag, ATOM + "feed")
        for child in ("title", "id", "updated", "author"):
            self.assertIsNotNone(feed.find(ATOM + child), child)
        entries = feed.findall(ATOM + "entry")
        self.assertEqual(len(entries), 50)
        ids = [e.find(ATOM + "id").text for e in entries]
        self.assertEqual(len(set(ids)), 50)
        self.assertTrue(all(i.startswith("urn:uuid:") for i in ids))
        titles = [e.find(ATOM + "title").text for e in entries]
        self.assertIn("<script>alert(1)", titles)
        self.assertNotIn("GONE", titles)
        updated = [e.find(ATOM + "updated").text for e in entries]
        self.assertEqual(updated, sorted(updated, reverse=True))
        for entry in entries[:5]:
            # The entry's link is the ad's own page, named by the entry's id.
            href = entry.find(ATOM + "link").get("href")
            self.assertEqual(href, "ad/%s.html" % entry.find(ATOM + "id").text[9:])
            heading = self.dom_cache(href).all("h2")[0][2]
            self.assertEqual(heading, entry.find(ATOM + "title").text)

    _doms = {}

    def dom_cache(self, page):
        if page not in self._doms:
            self._doms[page] = self.dom(page)
        return self._doms[page]

    def test_pages_render(self):
        shot = os.path.join(self.work, "shot.png")
        for size in ("1000,900", "390,844"):  # a desktop and a phone
            done = subprocess.run(
                self.chromium_args("--window-size=" + size, "--screenshot=" + shot,
                                   "file://" + os.path.join(self.site, "category-01.html")),
                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
            with open(shot, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertGreater(os.path.getsize(shot), 5000)
            os.remove(shot)


if __name__ == "__main__":
    unittest.main()
