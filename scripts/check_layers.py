#!/usr/bin/env python3
"""Checks that every #include of the program code follows the layers of
scripts/layers.txt: a folder includes only itself and the folders below it.
System headers that make system calls are included only under platform/.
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


SYSTEM = re.compile(r"#include <(unistd|fcntl|termios|dirent|poll|signal|langinfo|netinet/.*|arpa/.*|sys/.*)\.h>")
LOCAL = re.compile(r'#include "([^"]+)/[^/"]+"')


def main(root):
    root = pathlib.Path(root)
    bad = []
    for folder, below in read_layers(root).items():
        allowed = [folder] + below
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cc"):
                continue
            for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = LOCAL.match(line)
                if m and m.group(1) not in allowed:
                    bad.append(f"{path.relative_to(root)}:{n}: {line.strip()}")
                if folder != "platform" and SYSTEM.match(line):
                    bad.append(f"{path.relative_to(root)}:{n}: {line.strip()} (system calls live in platform/)")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))
