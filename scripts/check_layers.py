#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that every #include follows the layers of scripts/layers.txt: a
folder includes only itself and the folders below it. The program's system
calls live in platform/ (and the two programs' mains): elsewhere no header
that makes them is included, neither the system's own (<unistd.h>,
<fcntl.h>, ...) nor the C++ library's that wrap them (<filesystem>,
<fstream>, <iostream>, <cstdio>, <ctime>, <thread>), and no clock of
<chrono> is read.

The tests, the benchmarks and the fuzz targets are held to the same rules.
tests/harness/, tests/platform/, bench/bench_support.h and fuzz/ play the
platform: they may make system calls, and the harness and fuzz/ may include
any folder. Every other test
folder tests/<name>/ takes the rule of the layer whose last part is <name>
(tests/ads/ that of door/ads/) and may include the harness and the test
folders of the layers below it; tests/programs/ runs both programs together
and bench/ measures both, so they may include every folder. A test folder
that matches no layer is an error: a new one is named for its layer.

Exits 1 and names each offending line otherwise."""
import pathlib
import re
import sys


def read_layers(root):
    """The folders of scripts/layers.txt, each with every folder below it."""
    direct = {}
    for line in (root / "scripts" / "layers.txt").read_text().splitlines():
        if not line or line.startswith("#"):
            continue
        folder, _, below = line.partition(":")
        direct[folder.strip()] = below.split()
    below = {}
    for folder in direct:
        seen, todo = [], list(direct[folder])
        while todo:
            name = todo.pop()
            if name not in seen:
                seen.append(name)
                todo.extend(direct[name])
        below[folder] = seen
    return below


SYSTEM = re.compile(
    r"#include <(unistd|fcntl|termios|dirent|poll|signal|langinfo|stdio|time|"
    r"netinet/.*|arpa/.*|sys/.*)\.h>"
)
LIBRARY = re.compile(r"#include <(filesystem|fstream|iostream|cstdio|ctime|thread)>")
CLOCK = re.compile(r"\b(system_clock|steady_clock|high_resolution_clock|file_clock|utc_clock)\b")
LOCAL = re.compile(r'#include "([^"]+)/[^/"]+"')

MAINS = {"door/frame/zobek_main.cc", "utility/zobekutl_main.cc"}
PLAYS_PLATFORM = ("tests/harness/", "tests/platform/", "bench/bench_support.h", "fuzz/")


def rules(root, layers):
    """Each checked folder with the folders it may include, and the errors
    of test folders that match no layer."""
    programs = list(layers)
    by_last = {folder.split("/")[-1]: folder for folder in layers}
    tests_of = {folder: "tests/" + last for last, folder in by_last.items()}
    checked = {folder: [folder] + below for folder, below in layers.items()}
    checked["tests/harness"] = programs + ["tests/harness"]
    checked["bench"] = programs + ["bench"]
    checked["fuzz"] = programs + ["tests/harness", "fuzz"]
    bad = []
    for path in sorted((root / "tests").iterdir()):
        if not path.is_dir() or path.name == "harness":
            continue
        if not any(p.suffix in (".h", ".cc") for p in path.iterdir()):
            continue  # scripts and data, no C++
        folder = "tests/" + path.name
        if path.name == "programs":
            allowed = programs
        elif path.name in by_last:
            layer = by_last[path.name]
            allowed = [layer] + layers[layer]
        else:
            bad.append(f"{folder}/: no folder of scripts/layers.txt ends in {path.name}")
            continue
        checked[folder] = (
            allowed + [tests_of[f] for f in allowed] + ["tests/harness", folder]
        )
    return checked, bad


def may_call_system(relative):
    return (
        relative.startswith("platform/")
        or relative in MAINS
        or relative.startswith(PLAYS_PLATFORM)
    )


def check_file(path, relative, allowed, bad):
    system_ok = may_call_system(relative)
    for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        where = f"{relative}:{n}: {line.strip()}"
        m = LOCAL.match(line)
        if m and m.group(1) not in allowed:
            bad.append(where)
        if system_ok:
            continue
        if SYSTEM.match(line) or LIBRARY.match(line):
            bad.append(where + " (system calls live in platform/)")
        elif CLOCK.search(line.split("//")[0]):
            bad.append(where + " (the clock lives in platform/)")


def main(root):
    root = pathlib.Path(root)
    layers = read_layers(root)
    checked, bad = rules(root, layers)
    for folder, allowed in checked.items():
        for path in sorted((root / folder).glob("*")):
            if path.suffix in (".h", ".cc"):
                check_file(path, str(path.relative_to(root)), allowed, bad)
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))
