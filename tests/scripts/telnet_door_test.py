# SPDX-License-Identifier: GPL-2.0-or-later
"""The DOOR32.SYS the telnet launcher writes: the door's own CP437, eleven
CR LF lines, and only names the door can store."""

import importlib.util
import os
import sys
import unittest

sys.dont_write_bytecode = True

TOP = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
module_source = importlib.util.spec_from_file_location(
    "telnet_door", os.path.join(TOP, "scripts", "telnet-door.py"))
telnet_door = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(telnet_door)


class Door32SysTest(unittest.TestCase):
    def test_lines_and_cp437_name(self):
        data = telnet_door.door32_sys(7, "J\u00f6rg M\u00fcller", 45)
        self.assertEqual(data.split(b"\r\n"), [
            b"2", b"7", b"38400", b"ZOBEK telnet launcher", b"1",
            b"J\x94rg M\x81ller", b"J\x94rg M\x81ller", b"10", b"45", b"1",
            b"1", b""])

    def test_names_the_door_cannot_take(self):
        for name in ["", "A\nB", "A\x7fB", "Euro \u20ac", "\U0001f600"]:
            self.assertIsNotNone(telnet_door.name_error(name), repr(name))
        for name in ["JOHN DOE", "Jos\u00e9"]:
            self.assertIsNone(telnet_door.name_error(name), name)


if __name__ == "__main__":
    unittest.main()
