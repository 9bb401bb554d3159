# SPDX-License-Identifier: GPL-2.0-or-later
"""The Debian package as a sysop gets it: what it holds and how (dpkg-deb),
what lintian says of it, and the unpacked package at work (dpkg -x): both
programs' versions, a door directory made by zobekutl --new-door, the door
in LOCAL mode on that folder under a pty, and both manual pages rendered.
Also `cmake --install` of the same build into a prefix of its own.

    python3 tests/scripts/package_test.py BUILD_DIR [SOURCE_DIR]

BUILD_DIR is the Release build scripts/package.sh made, holding the .deb."""

import gzip
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build-package"
TOP = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Lintian warnings the package keeps, each with its reason in the README's
# packaging section. Any other warning, and every error, fails the test.
ACCEPTED_WARNINGS = set()


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def project_version():
    with open(os.path.join(TOP, "CMakeLists.txt")) as f:
        m = re.search(r"project\(zobek VERSION ([0-9.]+)", f.read())
    return m.group(1)


def files_under(folder):
    """Every file below folder, as paths relative to it."""
    found = set()
    for here, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(here, name), folder))
    return found


def document(source, installed, compressed):
    """A document as installed: in the package gzipped when it is a page
    of text over 4 KB, as Debian's policy asks."""
    big = source.endswith(".md") and os.path.getsize(os.path.join(TOP, source)) > 4096
    return installed + (".gz" if compressed and big else "")


def expected_files(compressed):
    """The files the package (compressed: man pages, changelog and documents
    over 4 KB gzipped) or an install holds, relative to its prefix, made
    from the source tree so that a file added there and not installed is
    noticed."""
    gz = ".gz" if compressed else ""
    files = {"bin/zobek", "bin/zobekutl",
             "share/man/man1/zobek.1" + gz, "share/man/man8/zobekutl.8" + gz,
             document("README.md", "share/doc/zobek/README.md", compressed),
             "share/doc/zobek/copyright", "share/doc/zobek/changelog" + gz,
             "share/zobek/telnet-door.py"}
    for source, installed in [("sample", "share/zobek/sample"),
                              ("examples", "share/doc/zobek/examples")]:
        files |= {installed + "/" + f for f in files_under(os.path.join(TOP, source))}
    for f in files_under(os.path.join(TOP, "docs")):
        files.add(document("docs/" + f, "share/doc/zobek/docs/" + f, compressed))
    return files


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class Screen:
    """Just enough of an ANSI terminal for the door's local screen: text,
    cursor positions, clears; colours are ignored."""

    def __init__(self):
        self.rows = [[" "] * 80 for _ in range(25)]
        self.x = self.y = 0

    def feed(self, text):
        for m in re.finditer(r"\x1b\[([0-9;?]*)([A-Za-z])|\x1b.|([^\x1b])", text, re.S):
            if m.group(3) is not None:
                self.put(m.group(3))
                continue
            params, final = m.group(1), m.group(2)
            if final is None:
                continue
            if final in "Hf":
                numbers = [int(p) if p else 1 for p in params.split(";")] + [1, 1]
                self.y, self.x = min(numbers[0], 25) - 1, min(numbers[1], 80) - 1
            elif final == "J" and params == "2":
                self.rows = [[" "] * 80 for _ in range(25)]

    def put(self, ch):
        if ch == "\r":
            self.x = 0
        elif ch == "\n":
            self.y = min(self.y + 1, 24)
        elif ch >= " ":
            if self.x < 80:
                self.rows[self.y][self.x] = ch
            self.x = min(self.x + 1, 80)

    def text(self):
        return "\n".join("".join(row).rstrip() for row in self.rows)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = project_version()
        cls.arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.deb = os.path.join(BUILD, "zobek_%s_%s.deb" % (cls.version, cls.arch))
        assert os.path.exists(cls.deb), "no package " + cls.deb + ": run scripts/package.sh"
        cls.tmp = tempfile.mkdtemp(prefix="zobek-package-")
        cls.root = os.path.join(cls.tmp, "root")
        unpacked = run(["dpkg", "-x", cls.deb, cls.root])
        assert unpacked.returncode == 0, unpacked.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_contents_owners_and_modes(self):
        listing = run(["dpkg-deb", "-c", self.deb])
        self.assertEqual(listing.returncode, 0, listing.stderr)
        files = set()
        for line in listing.stdout.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", line)
            self.assertTrue(path.startswith("./usr/"), line)
            if mode.startswith("d"):
                self.assertEqual(mode, "drwxr-xr-x", line)
            elif path.startswith("./usr/bin/"):
                self.assertEqual(mode, "-rwxr-xr-x", line)
            else:
                self.assertEqual(mode, "-rw-r--r--", line)
            if not mode.startswith("d"):
                files.add(path[len("./usr/"):])
        self.assertEqual(files, expected_files(compressed=True))
        sample = os.path.join(self.root, "usr/share/zobek/sample")
        for name in os.listdir(os.path.join(TOP, "sample")):
            self.assertEqual(read_bytes(os.path.join(sample, name)),
                             read_bytes(os.path.join(TOP, "sample", name)), name)

    def test_control_fields(self):
        fields = {}
        for name in ["Package", "Version", "Architecture", "Depends", "Section",
                     "Maintainer", "Description"]:
            fields[name] = run(["dpkg-deb", "-f", self.deb, name]).stdout.strip()
        self.assertEqual(fields["Package"], "zobek")
        self.assertEqual(fields["Version"], self.version)
        self.assertEqual(fields["Architecture"], self.arch)
        # Computed by dpkg-shlibdeps from the programs themselves.
        self.assertRegex(fields["Depends"], r"\blibc6 \(>= [0-9.]+\)")
        self.assertRegex(fields["Depends"], r"\blibstdc\+\+6\b")
        self.assertEqual(fields["Section"], "net")
        self.assertRegex(fields["Maintainer"], r"^[^<]+ <[^@>]+@[^>]+>$")
        synopsis, _, extended = fields["Description"].partition("\n")
        self.assertEqual(synopsis, "classified-ads door for bulletin-board systems")
        self.assertIn("zobekutl", extended)
        self.assertGreater(len(extended.splitlines()), 5)

    def test_copyright_grants_the_gpl(self):
        path = os.path.join(self.root, "usr/share/doc/zobek/copyright")
        with open(path) as f:
            text = f.read()
        self.assertTrue(text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("\nLicense: GPL-2+\n", text)
        self.assertIn("/usr/share/common-licenses/GPL-2", text)
        with open(os.path.join(TOP, "COPYING")) as f:
            self.assertIn("GNU GENERAL PUBLIC LICENSE\n                       Version 2", f.read())

    def test_telnet_launcher_runs_from_the_package(self):
        script = os.path.join(self.root, "usr/share/zobek/telnet-door.py")
        shown = run([sys.executable, script, "--help"])
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn("/zobek)", shown.stdout)  # the door on PATH, not build/zobek
        self.assertNotIn("build/zobek", shown.stdout)

    def test_changelog_names_this_version(self):
        path = os.path.join(self.root, "usr/share/doc/zobek/changelog.gz")
        with open(path, "rb") as f:
            first = gzip.decompress(f.read()).decode().splitlines()[0]
        self.assertTrue(first.startswith("zobek (%s) " % self.version),
                        "packaging/changelog needs an entry for %s: %s" % (self.version, first))

    def test_lintian_reports_no_error(self):
        result = run(["lintian", "--no-tag-display-limit", self.deb])
        tags = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        errors = [t for t in tags if t.startswith("E: ")]
        self.assertEqual(errors, [], result.stdout)
        warnings = {t.split()[2] for t in tags if t.startswith("W: ")}
        self.assertEqual(warnings - ACCEPTED_WARNINGS, set(), result.stdout)

    def test_versions(self):
        for program in ["zobek", "zobekutl"]:
            result = run([os.path.join(self.root, "usr/bin", program), "--version"])
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, "%s %s\n" % (program, self.version), ""))

    def test_new_door_and_the_door_on_it(self):
        zobekutl = os.path.join(self.root, "usr/bin/zobekutl")
        door = os.path.join(self.tmp, "doors", "zobek")
        made = run([zobekutl, "--new-door", door], cwd=self.tmp)
        self.assertEqual(made.returncode, 0, made.stderr)
        sample = os.path.join(self.root, "usr/share/zobek/sample")
        self.assertIn("ready in %s (" % door, made.stdout)
        self.assertIn("from %s)" % sample, made.stdout)
        self.assertIn("cd %s && %s/usr/bin/zobek zobek.cfg" % (door, self.root), made.stdout)
        self.assertEqual(files_under(door), files_under(os.path.join(TOP, "sample")))
        for name in files_under(door):
            self.assertTrue(os.access(os.path.join(door, name), os.W_OK), name)
        again = run([zobekutl, "--new-door", door], cwd=self.tmp)
        self.assertEqual(again.returncode, 2, again.stdout)
        self.assertIn("is not empty", again.stderr)

        screen = self.first_screen(door)
        text = screen.text()
        self.assertIn("1. FOR SALE - COMPUTERS", screen.text().splitlines()[0], text)
        self.assertIn("ZOBEK Demo BBS", text)
        with open(os.path.join(door, "ZOBEK.LOG")) as log:
            self.assertIn("zobek/local [SYSOP] session start", log.read())
        self.assertEqual(len(read_bytes(os.path.join(door, "DELTRK.DAT"))), 22)

    def first_screen(self, door):
        """Starts the unpacked door in LOCAL mode in door under a pty and
        returns the screen once the main menu is drawn (the board's name on
        it); the door is then stopped."""
        zobek = os.path.join(self.root, "usr/bin/zobek")
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(door)
            os.environ.update({"TERM": "xterm", "LANG": "C.UTF-8"})
            os.environ.pop("LC_ALL", None)
            os.execv(zobek, [zobek, "zobek.cfg", ".", "LOCAL"])
        screen = Screen()
        raw = b""
        deadline = time.monotonic() + 30
        try:
            while time.monotonic() < deadline and "ZOBEK Demo BBS" not in screen.text():
                ready, _, _ = select.select([fd], [], [], 0.5)
                if not ready:
                    continue
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                raw += chunk
                screen = Screen()
                screen.feed(raw.decode("utf-8", "replace"))
        finally:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
        return screen

    def test_manual_pages_render_without_warnings(self):
        for page, title in [("man1/zobek.1.gz", "zobek - classified-ads door"),
                            ("man8/zobekutl.8.gz", "zobekutl - maintenance utility")]:
            path = os.path.join(self.root, "usr/share/man", page)
            with open(path, "rb") as f:
                roff = gzip.decompress(f.read()).decode()
            groff = run(["groff", "-ww", "-z", "-man"], input=roff)
            self.assertEqual((groff.returncode, groff.stderr), (0, ""), page)
            shown = run(["man", "-l", path], env=dict(os.environ, MANWIDTH="80", MANPAGER="cat",
                                                      PAGER="cat", LANG="C.UTF-8"))
            self.assertEqual((shown.returncode, shown.stderr), (0, ""), page)
            self.assertIn(title, shown.stdout)
            self.assertIn("EXIT STATUS", shown.stdout)

    def test_cmake_install_into_a_prefix(self):
        prefix = os.path.join(self.tmp, "prefix")
        result = run(["cmake", "--install", BUILD, "--prefix", prefix])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(files_under(prefix), expected_files(compressed=False))
        with open(os.path.join(BUILD, "install_manifest.txt")) as manifest:
            for path in manifest.read().split():
                self.assertTrue(path.startswith(prefix + "/"), path)
        # The installed utility finds the sample installed beside it.
        made = run([os.path.join(prefix, "bin/zobekutl"), "--new-door",
                    os.path.join(self.tmp, "from-prefix")])
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assertIn("from %s/share/zobek/sample)" % prefix, made.stdout)


if __name__ == "__main__":
    unittest.main()
