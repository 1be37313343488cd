#!/usr/bin/env python3
"""Fails when a C++ source of the tree is not formatted as its .clang-format asks.

Usage: check_format.py <project root>

The files are the tracked .cpp and .h files (git ls-files) or, outside a git checkout, those
under src, tests, bench and tools. The formatter is clang-format, or $CLANG_FORMAT.
Exits 0 when every file is formatted, 1 naming the files that are not, 2 when it cannot run.
"""

import os
import re
import shutil
import subprocess
import sys

SUFFIXES = (".cpp", ".h")
FOLDERS = ("src", "tests", "bench", "tools")
BATCH = 200
# How clang-format --dry-run names a file that it would change.
VIOLATION = re.compile(r"^(.+?):\d+:\d+: (?:error|warning): code should be clang-formatted", re.MULTILINE)


def tracked_files(root):
    try:
        done = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], capture_output=True, text=True)
    except OSError:
        return None
    if done.returncode != 0 or os.path.realpath(done.stdout.strip()) != os.path.realpath(root):
        return None
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", "*.cpp", "*.h"], capture_output=True,
                            text=True, check=True)
    return sorted(name for name in listed.stdout.split("\0") if name.endswith(SUFFIXES))


def found_files(root):
    names = []
    for top in FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            names += [os.path.relpath(os.path.join(folder, f), root) for f in files if f.endswith(SUFFIXES)]
    return sorted(names)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1])
    formatter = os.environ.get("CLANG_FORMAT") or shutil.which("clang-format")
    if not formatter:
        print("check_format: clang-format is not installed", file=sys.stderr)
        return 2
    files = tracked_files(root)
    if files is None:
        files = found_files(root)
    files = [name for name in files if os.path.isfile(os.path.join(root, name))]
    unformatted = []
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        done = subprocess.run([formatter, "--dry-run", "-Werror", "--style=file", *batch], cwd=root,
                              capture_output=True, text=True)
        if done.returncode == 0:
            continue
        sys.stdout.write(done.stderr)
        named = {match.group(1) for match in VIOLATION.finditer(done.stderr)}
        if not named:
            print(f"check_format: {formatter} failed: {done.stderr.strip()}", file=sys.stderr)
            return 2
        unformatted += sorted(named)
    if unformatted:
        print(f"{len(unformatted)} file(s) not formatted; run clang-format -i on:", file=sys.stderr)
        for name in unformatted:
            print(f"  {name}", file=sys.stderr)
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
