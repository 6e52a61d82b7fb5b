#!/usr/bin/env python3
"""Checks the includes of every module against the module list of the build.

Usage: LayeringCheck.py MODULE_LIST SOURCE_DIR

The module list (written by the build at configure time) has one line per
module: its name, its folder (or a program's one file) below SOURCE_DIR and
the platform modules it may include, tab-separated; a file belongs to the
module with the longest such path. A platform module's dependencies are public, so a module may include
itself, its dependencies and theirs, transitively. A module never includes
another module's Private/ headers, its public headers never include its own,
and Platform/ never includes Source/. Prints one line per fault and exits
with 1 when there is any.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp"}


def read_modules(module_list):
    modules = {}
    for line in Path(module_list).read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        name, folder, dependencies = (line.split("\t") + ["", ""])[:3]
        modules[name] = (folder, dependencies.split())
    return modules


def public_closure(modules, name):
    seen = set()
    pending = [name]
    while pending:
        current = pending.pop()
        if current in seen or current not in modules:
            continue
        seen.add(current)
        pending.extend(modules[current][1])
    return seen


def owner_of(modules, path):
    """The module whose folder (or file) is the longest prefix of path."""
    owners = [n for n, (f, *_) in modules.items() if path == f or path.startswith(f + "/")]
    return max(owners, key=lambda n: len(modules[n][0]), default=None)


def sources_of(root, modules, name):
    base = root / modules[name][0]
    files = [base] if base.is_file() else [p for p in base.rglob("*") if p.is_file()]
    return sorted(p for p in files
                  if p.suffix in SOURCE_SUFFIXES and owner_of(modules, p.relative_to(root).as_posix()) == name)


def check_include(modules, platform_names, game_headers, name, allowed, source, include):
    """Returns the fault of one include, or None."""
    first = include.split("/", 1)[0]
    is_platform = modules[name][0].startswith("Platform/")
    if first in platform_names and "/" in include:
        if first not in allowed:
            return f"includes module {first}, which is not among its dependencies"
        if "Private" in include.split("/")[1:-1]:
            if first != name:
                return f"includes a Private/ header of module {first}"
            if source.suffix == ".h" and "Private" not in source.parts:
                return "includes its own Private/ header in a public header, which its dependents cannot see"
        return None
    if (source.parent / include).is_file():
        if ".." in Path(include).parts:
            return "includes a file outside its own folder"
        return None
    if is_platform and include in game_headers:
        return "includes a header of the game module (Platform/ never includes Source/)"
    return "includes a header that is in no module it may use"


def main(argv):
    if len(argv) != 3:
        print("usage: LayeringCheck.py MODULE_LIST SOURCE_DIR", file=sys.stderr)
        return 2
    modules = read_modules(argv[1])
    root = Path(argv[2])
    platform_names = {n for n, (folder, *_) in modules.items() if folder.startswith("Platform/")}
    game_folders = [root / f for f, *_ in modules.values() if not f.startswith("Platform/")]
    game_headers = {p.name for folder in game_folders if folder.is_dir() for p in folder.glob("*.h")}
    if not platform_names:
        print("LAYERING_CHECK_FAILED no platform modules in the module list")
        return 1

    faults = 0
    checked = 0
    for name, (_, dependencies) in sorted(modules.items()):
        allowed = {name}
        for dependency in dependencies:
            allowed |= public_closure(modules, dependency)
        for source in sources_of(root, modules, name):
            text = source.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                checked += 1
                include = match.group(1)
                fault = check_include(modules, platform_names, game_headers, name, allowed, source, include)
                if fault:
                    faults += 1
                    line = text.count("\n", 0, match.start()) + 1
                    print(f"{source.relative_to(root)}:{line}: module {name} {fault}: \"{include}\"")
    if faults:
        print(f"LAYERING_CHECK_FAILED faults={faults}")
        return 1
    print(f"LAYERING_CHECK_PASSED modules={len(modules)} includes={checked}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
