"""The format check fails on an unformatted source file and passes a formatted tree."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "tools", "checks", "check_format.py")

FORMATTED = "namespace quillet {\n\nint answer() { return 42; }\n\n} // namespace quillet\n"
UNFORMATTED = "namespace quillet {\nint  answer( ) {return 42;}\n}\n"


def run_check(files, git=False):
    """Writes a project of {path: text} with the project's .clang-format and checks it."""
    with tempfile.TemporaryDirectory() as root:
        shutil.copy(os.path.join(ROOT, ".clang-format"), root)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(text)
        if git:
            quiet = {"capture_output": True, "check": True}
            subprocess.run(["git", "init", "-q", root], **quiet)
            subprocess.run(["git", "-C", root, "add", "--", *[p for p in files if not p.startswith("build/")]],
                           **quiet)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class FormatCheck(unittest.TestCase):
    def test_formatted_trees_pass(self):
        cases = {
            "sources in every folder": ({f"{top}/a/File.cpp": FORMATTED for top in ("src", "tests", "bench", "tools")},
                                        False),
            "files outside the checked folders are not read": (
                {"src/Ok.h": FORMATTED, "build/Generated.cpp": UNFORMATTED, "src/notes.txt": UNFORMATTED}, False),
            "a checkout: only tracked files": ({"src/Ok.cpp": FORMATTED, "build/Generated.cpp": UNFORMATTED}, True),
        }
        for name, (files, git) in cases.items():
            with self.subTest(name):
                code, output = run_check(files, git)
                self.assertEqual(code, 0, output)

    def test_an_unformatted_file_fails_and_is_named(self):
        cases = {
            "a source": ({"src/Ok.cpp": FORMATTED, "src/model/Bad.cpp": UNFORMATTED}, False, "src/model/Bad.cpp"),
            "a header of the tests": ({"tests/Bad.h": UNFORMATTED}, False, "tests/Bad.h"),
            "a tracked file of a checkout": ({"src/Ok.cpp": FORMATTED, "bench/Bad.cpp": UNFORMATTED}, True,
                                             "bench/Bad.cpp"),
        }
        for name, (files, git, bad) in cases.items():
            with self.subTest(name):
                code, output = run_check(files, git)
                self.assertEqual(code, 1, output)
                self.assertIn(f"  {bad}", output)
                self.assertNotIn("  src/Ok.cpp", output)


if __name__ == "__main__":
    unittest.main()
