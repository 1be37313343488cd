#!/usr/bin/env python3
"""Holds every #include "..." of the C++ sources to the declared library edges.

Usage: check_includes.py <src folder> [<table>]   (the table defaults to <src>/libraries.txt)

Exits 0 when every include is allowed, 1 with one line per violation otherwise, 2 when the
table itself is unusable (unknown library, a cycle).
"""

import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


class TableError(Exception):
    pass


def read_table(path):
    """Answers {library folder: [folders it uses]} in the table's order."""
    uses = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                raise TableError(f"{path}:{number}: expected 'folder: used folders'")
            name, rest = line.split(":", 1)
            name = name.strip().strip("/") or "."
            if name in uses:
                raise TableError(f"{path}:{number}: {name} is declared twice")
            uses[name] = rest.split()
    for name, used in uses.items():
        for other in used:
            if other not in uses:
                raise TableError(f"{path}: {name} uses {other}, which is not a declared library")
    return uses


def reachable(uses):
    """Answers {library: set of libraries it may include}; raises on a cycle."""
    closure = {}
    visiting = []

    def visit(name):
        if name in closure:
            return closure[name]
        if name in visiting:
            cycle = visiting[visiting.index(name):] + [name]
            raise TableError("the libraries use each other in a cycle: " + " -> ".join(cycle))
        visiting.append(name)
        allowed = {name}
        for other in uses[name]:
            allowed |= visit(other)
        visiting.pop()
        closure[name] = allowed
        return allowed

    for name in uses:
        visit(name)
    return closure


def library_of(relative_path, libraries):
    """The declared library holding a path relative to src/ (the deepest folder wins; "." holds
    only the files directly in src/)."""
    folder = os.path.dirname(relative_path).replace(os.sep, "/")
    if not folder:
        return "." if "." in libraries else None
    while folder:
        if folder in libraries:
            return folder
        folder = os.path.dirname(folder)
    return None


def resolve(src, including_file, name):
    """The included file relative to src/, as the compiler finds it; None when outside src/."""
    for base in (os.path.dirname(including_file), src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, src)
            return None if relative.startswith("..") else relative.replace(os.sep, "/")
    return None


def violations(src, uses):
    allowed = reachable(uses)
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            owner = library_of(relative, uses)
            if owner is None:
                found.append(f"{relative}: in no declared library; add its folder to the table")
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for match in INCLUDE.finditer(text):
                target = resolve(src, path, match.group(1))
                if target is None:
                    continue  # a system, generated or build-folder header
                target_owner = library_of(target, uses)
                if target_owner is None or target_owner in allowed[owner]:
                    continue
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{relative}:{line}: {owner} may not include {target} (of {target_owner})")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = os.path.abspath(argv[1])
    table = argv[2] if len(argv) == 3 else os.path.join(src, "libraries.txt")
    try:
        uses = read_table(table)
        found = violations(src, uses)
    except (OSError, TableError) as error:
        print(f"check_includes: {error}", file=sys.stderr)
        return 2
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the library edges of {table}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
