# SPDX-License-Identifier: GPL-2.0-or-later
"""What the tests of the web export in real browsers share: ad records as
the door stores them, a reader of the DOM Chromium dumps, and Chromium
itself."""

import html.parser
import os
import shutil
import sys
import tempfile


def text_field(text, width):
    text = text[:width]
    return bytes([width]) + text + b" " * (width - len(text))


def ad_record(seller, date, title, lines, price, phone=b"", deleted=0):
    """One 470-byte ad as the door stores it."""
    record = (text_field(seller, 40) + bytes([8]) + date + text_field(phone, 14) +
              text_field(b"", 5) + text_field(title, 20))
    for i in range(6):
        record += text_field(lines[i] if i < len(lines) else b"", 60)
    record += text_field(price, 10) + bytes([deleted])
    assert len(record) == 470
    return record


class DomReader(html.parser.HTMLParser):
    """The elements of a dumped DOM with their attributes and text."""

    def __init__(self):
        super().__init__()
        self.elements = []  # [tag, attrs, text]
        self.open = []

    def handle_starttag(self, tag, attrs):
        element = [tag, dict(attrs), ""]
        self.elements.append(element)
        if tag not in ("meta", "link", "br", "img", "input"):
            self.open.append(element)

    def handle_endtag(self, tag):
        while self.open:
            if self.open.pop()[0] == tag:
                break

    def handle_data(self, data):
        for element in self.open:
            element[2] += data

    def all(self, tag, cls=None):
        return [e for e in self.elements if e[0] == tag and
                (cls is None or cls in e[1].get("class", "").split())]


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("no chromium on PATH: bash scripts/test.sh installs it")


def headless(chromium, profile):
    """The command line of a headless Chromium with a profile of its own,
    which reaches out to nothing."""
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return command


def program_and_sample():
    """zobekutl and the sample door directory from the command line, which
    ctest gives; taken off it, for unittest."""
    zobekutl = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "zobekutl"
    sample = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "sample"
    return zobekutl, sample


def sample_door(sample, prefix):
    """A scratch folder holding a copy of the sample door directory: the
    folder, the door directory and where its site goes."""
    work = tempfile.mkdtemp(prefix=prefix)
    door, site = os.path.join(work, "door"), os.path.join(work, "site")
    shutil.copytree(sample, door)
    return work, door, site
