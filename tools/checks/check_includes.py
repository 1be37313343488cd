#!/usr/bin/env python3
"""Holds every #include "..." of the C++ sources to the declared library edges, and the
edges to the CMake links.

Usage: check_includes.py <src folder> [<table>]   (the table defaults to <src>/libraries.txt)

Each library of the table must link (target_link_libraries in the CMakeLists.txt files under
src/) exactly the libraries of src/ the table says it uses. Exits 0 when every include is
allowed and the links match, 1 with one line per violation otherwise, 2 when the table itself
is unusable (unknown library, a cycle).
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


COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.IGNORECASE)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}


def cmake_links(src, libraries):
    """Answers {library folder: set of library folders it links}, from the targets the
    CMakeLists.txt files under src/ define and link; None when src/ has no CMakeLists.txt. A
    target belongs to the folder whose CMakeLists.txt defines it; links to targets defined
    elsewhere (system libraries, assets) are left out."""
    owner_of_target = {}
    links = []
    found_any = False
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        if "CMakeLists.txt" not in files:
            continue
        found_any = True
        relative = os.path.relpath(folder, src).replace(os.sep, "/")
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as lists:
            text = re.sub(r"#[^\n]*", "", lists.read())
        for command, arguments in COMMAND.findall(text):
            words = arguments.split()
            if not words:
                continue
            if command.lower() == "target_link_libraries":
                links.append((words[0], [w for w in words[1:] if w not in LINK_KEYWORDS]))
            else:
                owner_of_target[words[0]] = relative
    if not found_any:
        return None
    result = {}
    for target, used in links:
        owner = owner_of_target.get(target)
        if owner is None:
            continue
        owner = library_of(owner + "/x.cpp", libraries) if owner != "." else "."
        if owner is None:
            continue
        for other in used:
            other_folder = owner_of_target.get(other)
            if other_folder is None:
                continue
            other_library = library_of(other_folder + "/x.cpp", libraries) if other_folder != "." else "."
            if other_library is not None and other_library != owner:
                result.setdefault(owner, set()).add(other_library)
    return result


def link_mismatches(src, uses):
    linked = cmake_links(src, uses)
    if linked is None:
        return []
    found = []
    for library, used in uses.items():
        declared = set(used)
        actual = linked.get(library, set())
        for other in sorted(declared - actual):
            found.append(f"libraries.txt: {library} uses {other}, but its CMakeLists.txt does not link it")
        for other in sorted(actual - declared):
            found.append(f"libraries.txt: {library} links {other} in CMake, but the table does not list it")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = os.path.abspath(argv[1])
    table = argv[2] if len(argv) == 3 else os.path.join(src, "libraries.txt")
    try:
        uses = read_table(table)
        found = violations(src, uses) + link_mismatches(src, uses)
    except (OSError, TableError) as error:
        print(f"check_includes: {error}", file=sys.stderr)
        return 2
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) or link(s) break the library edges of {table}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
