#!/usr/bin/env python3
"""Checks that every #include of the program code follows the layers:

platform <- shared <- door/kit <- door/session <- door/messages <- door/ads
<- door/frame, and utility on platform and shared. System headers that make
system calls are included only under platform/. Exits 1 and names each
offending line otherwise."""
import pathlib
import re
import sys

BELOW = {
    "platform": [],
    "shared": ["platform"],
    "door/kit": ["shared", "platform"],
    "door/session": ["door/kit", "shared", "platform"],
    "door/messages": ["door/session", "door/kit", "shared", "platform"],
    "door/ads": ["door/messages", "door/session", "door/kit", "shared", "platform"],
    "door/frame": ["door/ads", "door/messages", "door/session", "door/kit", "shared", "platform"],
    "utility": ["shared", "platform"],
}
SYSTEM = re.compile(r"#include <(unistd|fcntl|termios|dirent|poll|signal|langinfo|netinet/.*|arpa/.*|sys/.*)\.h>")
LOCAL = re.compile(r'#include "([^"]+)/[^/"]+"')


def main(root):
    root = pathlib.Path(root)
    bad = []
    for folder, below in BELOW.items():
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
