# SPDX-License-Identifier: GPL-2.0-or-later
"""The include check itself: on a small tree laid out like the program's,
it passes the sound includes and names every planted fault."""

import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True

TOP = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
module_source = importlib.util.spec_from_file_location(
    "check_layers", os.path.join(TOP, "scripts", "check_layers.py"))
check_layers = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(check_layers)

LAYERS = """# lowest first
platform:
shared: platform
door/kit: shared
door/frame: door/kit
utility: shared
"""

# A sound tree: each file includes what its folder may.
SOUND = {
    "platform/posix_file_system.cc": "#include <unistd.h>\n#include <fstream>\n",
    "shared/door_dir.cc": '#include "platform/file_system.h"\n#include <string>\n',
    "door/kit/kit.cc": '#include "shared/door_dir.h"\n',
    "door/frame/zobek_main.cc": "#include <filesystem>\n#include <cstdio>\n",
    "utility/zobekutl_main.cc": "#include <cstdio>\n",
    "tests/harness/temp_dir.cc": '#include <fstream>\n#include "door/frame/run_door.h"\n',
    "tests/platform/posix_test.cc": "#include <sys/socket.h>\n",
    "tests/shared/door_dir_test.cc":
        '#include "shared/door_dir.h"\n#include "tests/harness/temp_dir.h"\n',
    "tests/frame/start_up_test.cc": '#include "tests/kit/kit_screens.h"\n',
    "tests/kit/kit_screens.h": '#include "door/kit/kit.h"\n',
    "tests/programs/both_test.cc":
        '#include "door/frame/run_door.h"\n#include "utility/run_job.h"\n',
    "tests/scripts/a_test.py": "import os\n",
    "bench/bench_support.h": "#include <chrono>\n#include <fstream>\n",
    "bench/speed_report.cc": '#include "bench/bench_support.h"\n#include "utility/run_job.h"\n',
}


def check(extra):
    """The check's exit status and output on the sound tree plus `extra`."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        with open(os.path.join(root, "scripts", "layers.txt"), "w") as f:
            f.write(LAYERS)
        for name, text in {**SOUND, **extra}.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        out = io.StringIO()
        with redirect_stdout(out):
            status = check_layers.main(root)
        return status, out.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        self.assertEqual(check({}), (0, ""))

    def test_each_planted_fault_is_named(self):
        faults = {
            "shared/records.cc": "#include <fstream>",
            "shared/text.cc": "#include <cstdio>",
            "door/kit/clock.cc": "  auto t = std::chrono::steady_clock::now();",
            "door/kit/wait.cc": "#include <thread>",
            "door/kit/date.cc": "#include <ctime>",
            "door/kit/path.cc": "#include <filesystem>",
            "door/kit/log.cc": "#include <iostream>",
            "door/kit/tty.cc": "#include <termios.h>",
            "door/kit/up.cc": '#include "door/frame/run_door.h"',
            "utility/job.cc": '#include "door/kit/kit.h"',
            "tests/shared/file_test.cc": "#include <fstream>",
            "tests/shared/kit_test.cc": '#include "door/kit/kit.h"',
            "tests/shared/screens_test.cc": '#include "tests/kit/kit_screens.h"',
            "tests/kit/sleep_test.cc": "#include <thread>",
            "bench/compact_bench.cc": "#include <filesystem>",
        }
        for name, line in faults.items():
            with self.subTest(name):
                status, out = check({name: line + "\n"})
                self.assertEqual(status, 1)
                lines = out.strip().splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith(name + ":1: " + line.strip()), out)

    def test_a_test_folder_needs_a_layer(self):
        status, out = check({"tests/stuff/x_test.cc": '#include "shared/door_dir.h"\n'})
        self.assertEqual(status, 1)
        self.assertIn("tests/stuff/", out)

    def test_a_clock_named_in_a_comment_is_no_fault(self):
        self.assertEqual(check({"shared/a.cc": "// no steady_clock here\n"}), (0, ""))


if __name__ == "__main__":
    unittest.main()
