#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Try the door over telnet without a BBS.

Listens on a loopback port (127.0.0.1, or ::1 with --ipv6; never on a public
address), accepts one telnet connection, negotiates it as a board does
(the server echoes and suppresses go-ahead, binary both ways), writes a
DOOR32.SYS for the caller named on the command line (comm type 2 with the
socket's number) and starts the door with the socket, exactly as a board
hands a caller to a door. When the door exits the connection is closed.

    python3 scripts/telnet-door.py "JOHN DOE"
    telnet 127.0.0.1 2323          # in another terminal

By default the door runs in a fresh copy of sample/ (its folder is printed,
so ZOBEKUTL can be tried on it afterwards); --door-dir runs it in an existing
door directory instead. Python 3 standard library only.
"""

import argparse
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
# From the source tree: sample/ and build/zobek beside scripts/. Installed by
# the package in /usr/share/zobek: the sample beside it, the door on PATH.
INSTALLED = os.path.isdir(os.path.join(HERE, "sample"))
SAMPLE = os.path.join(HERE if INSTALLED else TOP, "sample")
DOOR = (shutil.which("zobek") or "/usr/bin/zobek") if INSTALLED else os.path.join(TOP, "build",
                                                                                    "zobek")

IAC, DONT, DO, WONT, WILL = 255, 254, 253, 252, 251
ECHO, SGA, BINARY = 1, 3, 0
# What a telnet board sends on connecting.
GREETING = bytes([IAC, WILL, ECHO, IAC, WILL, SGA, IAC, DO, SGA,
                  IAC, WILL, BINARY, IAC, DO, BINARY])


def settle(conn, seconds=0.5):
    """Takes the client's answers to the greeting, as a board would before
    it starts a door; bytes the caller typed meanwhile are dropped too."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return True
        ready, _, _ = select.select([conn], [], [], left)
        if ready and not conn.recv(4096):
            return False  # the client left at once


def door32_sys(fd, name, minutes):
    """The file's bytes. Drop files, like every file of the door, are CP437:
    a name written in the launcher's own (UTF-8) encoding would reach the
    ads and messages as other characters than the caller's."""
    lines = ["2", str(fd), "38400", "ZOBEK telnet launcher", "1", name, name,
             "10", str(minutes), "1", "1"]
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def name_error(name):
    """Why the name cannot be the caller's name, or None."""
    if not name:
        return "the caller's name must not be blank"
    if any(ord(c) < 32 or ord(c) == 127 for c in name):
        return "the caller's name must be printable"
    try:
        name.encode("cp437")
    except UnicodeEncodeError:
        return "the caller's name must be made of CP437 characters"
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("caller", help='the caller\'s name, e.g. "JOHN DOE"')
    ap.add_argument("--port", type=int, default=2323,
                    help="loopback port to listen on (0: any free port)")
    ap.add_argument("--ipv6", action="store_true", help="listen on ::1")
    ap.add_argument("--door-dir", help="door directory (default: a copy of sample/)")
    ap.add_argument("--zobek", default=DOOR, help="the door program (default: %(default)s)")
    ap.add_argument("--charset", choices=["cp437", "utf8", "auto"], default="auto",
                    help="caller_charset for the session (default: auto)")
    ap.add_argument("--minutes", type=int, default=60, help="the caller's minutes left")
    args = ap.parse_args()

    name = args.caller.strip()
    if name_error(name):
        ap.error(name_error(name))
    if not os.access(args.zobek, os.X_OK):
        ap.error(f"{args.zobek} is not there: build it first (cmake --build build)")

    if args.door_dir:
        door_dir = os.path.abspath(args.door_dir)
    else:
        door_dir = tempfile.mkdtemp(prefix="zobek-door.")
        shutil.copytree(SAMPLE, door_dir, dirs_exist_ok=True)
        print(f"Door directory: {door_dir}", flush=True)

    family, host = (socket.AF_INET6, "::1") if args.ipv6 else (socket.AF_INET, "127.0.0.1")
    listener = socket.socket(family, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((host, args.port))
    listener.listen(1)
    port = listener.getsockname()[1]
    shown = f"[{host}]" if args.ipv6 else host
    print(f"Listening on {shown}:{port}; connect with: telnet {host} {port}", flush=True)
    conn, peer = listener.accept()
    listener.close()
    print(f"Caller connected from {peer[0]}", flush=True)

    system_dir = tempfile.mkdtemp(prefix="zobek-node.")
    try:
        conn.sendall(GREETING)
        if not settle(conn):
            print("The caller left before the door started", file=sys.stderr)
            return 1
        fd = conn.fileno()
        with open(os.path.join(system_dir, "DOOR32.SYS"), "wb") as f:
            f.write(door32_sys(fd, name, args.minutes))
        config = os.path.join(system_dir, "zobek-telnet.cfg")
        with open(config, "w") as f:
            f.write("# written by scripts/telnet-door.py\n"
                    "caller = socket\n"
                    "drop_file = door32\n"
                    f"caller_charset = {args.charset}\n")
        with open(os.devnull, "r+b") as null:
            result = subprocess.run([os.path.abspath(args.zobek), config, system_dir],
                                    cwd=door_dir, pass_fds=(fd,), stdin=null, stdout=null)
        print(f"The door exited with code {result.returncode}", flush=True)
        return result.returncode
    finally:
        conn.close()
        shutil.rmtree(system_dir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
