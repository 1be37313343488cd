"""The include check fails on includes that break the declared edges, and only on those."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "checks", "check_includes.py")

TABLE = """\
model:
store: model
ui/common: store
ui/browser: ui/common
.: ui/browser
"""


def run_check(files, table=TABLE):
    """Writes a src/ tree of {path: text} with the table and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, text in {"libraries.txt": table, **files}.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


BASE = {
    "model/Value.h": "#pragma once\n",
    "store/Sqlite.h": '#pragma once\n#include "model/Value.h"\n',
    "ui/common/Card.h": '#pragma once\n#include "store/Sqlite.h"\n',
    "ui/browser/Page.cpp": '#include "Page.h"\n#include "ui/common/Card.h"\n',
    "ui/browser/Page.h": "#pragma once\n",
}


class IncludeCheck(unittest.TestCase):
    def test_allowed_includes_pass(self):
        cases = {
            "direct, transitive and same-folder": {},
            "a system header": {"store/Db.cpp": "#include <sqlite3.h>\n#include <QString>\n"},
            "a header outside the tree": {"store/Db.cpp": '#include "generated_config.h"\n'},
            "the program's own files": {"main.cpp": '#include "ui/browser/Page.h"\n#include "model/Value.h"\n'},
        }
        for name, extra in cases.items():
            with self.subTest(name):
                code, output = run_check({**BASE, **extra})
                self.assertEqual(code, 0, output)

    def test_violations_fail_and_name_file_line_and_edge(self):
        cases = {
            "a lower library includes a higher one": (
                {"store/Db.cpp": '#include <QString>\n\n#include "ui/common/Card.h"\n'},
                "store/Db.cpp:3: store may not include ui/common/Card.h (of ui/common)",
            ),
            "a relative path climbs into another library": (
                {"model/Bad.h": '#pragma once\n#include "../store/Sqlite.h"\n'},
                "model/Bad.h:2: model may not include store/Sqlite.h (of store)",
            ),
            "a library includes the program": (
                {"model/Bad.cpp": '#include "main.h"\n', "main.h": "#pragma once\n"},
                "model/Bad.cpp:1: model may not include main.h (of .)",
            ),
            "a folder no library declares": (
                {"ui/Loose.h": "#pragma once\n"},
                "ui/Loose.h: in no declared library",
            ),
        }
        for name, (extra, expected) in cases.items():
            with self.subTest(name):
                code, output = run_check({**BASE, **extra})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_the_table_matches_the_cmake_links(self):
        lists = {
            "model/CMakeLists.txt": "add_library(q_model STATIC Value.h)\n",
            "store/CMakeLists.txt": "add_library(q_store STATIC Sqlite.h)\ntarget_link_libraries(q_store PUBLIC q_model Qt6::Core)\n",
            "ui/common/CMakeLists.txt": "add_library(q_common STATIC Card.h)\n"
            "target_link_libraries(q_common\n  PUBLIC q_store # the data\n  PRIVATE Qt6::Svg)\n",
            "ui/browser/CMakeLists.txt": "add_library(q_browser STATIC Page.cpp)\ntarget_link_libraries(q_browser PUBLIC q_common)\n",
            "CMakeLists.txt": "add_executable(app main.cpp)\ntarget_link_libraries(app PRIVATE q_browser)\n",
        }
        code, output = run_check({**BASE, **lists})
        self.assertEqual(code, 0, output)
        cases = {
            "a link the table lacks": (
                {"ui/browser/CMakeLists.txt": "add_library(q_browser STATIC Page.cpp)\n"
                 "target_link_libraries(q_browser PUBLIC q_common q_model)\n"},
                "ui/browser links model in CMake, but the table does not list it",
            ),
            "an edge CMake does not link": (
                {"store/CMakeLists.txt": "add_library(q_store STATIC Sqlite.h)\n"},
                "store uses model, but its CMakeLists.txt does not link it",
            ),
        }
        for name, (changed, expected) in cases.items():
            with self.subTest(name):
                code, output = run_check({**BASE, **lists, **changed})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_unusable_tables_are_refused(self):
        cases = {
            "a cycle": ("model: store\nstore: model\n", "cycle"),
            "an unknown library": ("model:\nstore: model cloud\n", "cloud, which is not a declared library"),
            "a library twice": ("model:\nmodel:\n", "declared twice"),
        }
        for name, (table, expected) in cases.items():
            with self.subTest(name):
                code, output = run_check({"model/Value.h": "#pragma once\n"}, table)
                self.assertEqual(code, 2, output)
                self.assertIn(expected, output)


if __name__ == "__main__":
    unittest.main()
