#!/usr/bin/env python3
"""Fails when a quoted include of the program's own folders reaches up a
layer or sideways between folders of one layer, unless allowed_includes.txt
names the crossing.

Usage: check_layers.py SOURCE_DIR [ALLOWED_FILE]
"""

import os
import re
import sys

# The program's folders, lowest first. A folder may include its own files
# and those of any lower layer; folders that share a layer may not include
# each other. tools/, tests/ and bench/ stand outside and are not checked.
LAYERS = [
    ["base"],
    ["input", "graphics", "audio"],
    ["host"],
    ["music"],
    ["game/core"],
    ["game/frontend"],
    ["game/sim"],
    ["platform/glfw"],
    ["platform/linux", "platform/windows", "platform/web"],
    ["platform/linux/entry", "platform/web/entry", "platform/windows/entry", "game/entry"],
]
OUTSIDE = ["tools", "tests", "bench"]
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The layered folder a path belongs to: the longest folder that holds it."""
    best = None
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best[0]):
                    best = (folder, rank)
    return best


def read_allowed(path):
    """Pairs (from, to) of path prefixes, one a line as `from -> to : reason`.
    A pair that no include needs is a fault too, so that the list stays the
    list of crossings there are."""
    allowed = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            match = re.fullmatch(r"(\S+)\s*->\s*(\S+)\s*:\s*(\S.*)", text)
            if not match:
                sys.exit(f"{path}:{number}: expected `from -> to : reason`, got: {line.rstrip()}")
            allowed.append((match.group(1), match.group(2)))
    return allowed


def under(path, prefix):
    return path == prefix or path.startswith(prefix.rstrip("/") + "/")


def crossing(source, target):
    """Why an include of target from source crosses the layers, or None."""
    if any(under(target, folder) for folder in OUTSIDE):
        return f"the program includes {target.split('/')[0]}/, which stands outside it"
    source_folder, source_rank = folder_of(source)
    placed = folder_of(target)
    if placed is None:
        return None  # not one of the program's folders (a library header)
    target_folder, target_rank = placed
    if target_folder == source_folder or target_rank < source_rank:
        return None
    if target_rank == source_rank:
        return f"{source_folder} includes {target_folder}, a folder of the same layer"
    return f"{source_folder} includes {target_folder}, a higher layer"


def main():
    source_dir = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    allowed = read_allowed(sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "allowed_includes.txt"))
    faults = []
    used = set()
    checked = 0
    for top in sorted({folders.split("/")[0] for layer in LAYERS for folders in layer}):
        for root, dirs, files in os.walk(os.path.join(source_dir, top)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(root, name), source_dir)
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as lines:
                    for number, line in enumerate(lines, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        checked += 1
                        target = match.group(1)
                        reason = crossing(path, target)
                        if not reason:
                            continue
                        named = [pair for pair in allowed if under(path, pair[0]) and under(target, pair[1])]
                        used.update(named)
                        if not named:
                            faults.append(f'{path}:{number}: #include "{target}": {reason}')
    for source, target in allowed:
        if (source, target) not in used:
            faults.append(f"allowed_includes.txt: `{source} -> {target}` allows a crossing no include makes any more")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the layers: move the code, or name a needed crossing with its "
              f"reason in tests/layers/allowed_includes.txt, or drop an allowance no include needs")
        return 1
    if checked == 0:
        print(f"no includes found under {source_dir}")
        return 1
    print(f"{checked} includes keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
