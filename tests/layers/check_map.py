#!/usr/bin/env python3
"""Fails when the map of the code names what the tree no longer holds.

Every `code span` and link target of the map is read: a path (a span with a
slash or a file extension) must name a file or folder of the tree, from the
top when its first part is a top-level entry, else as the tail of one; every
identifier in a span must occur as a word in the sources (product, tests,
benchmarks, tools, build files). Spans that are not code (command lines,
patterns of names) are listed in map_words.txt with a reason; an entry that
the map no longer uses fails too.

Usage: check_map.py SOURCE_DIR [MAP]
"""

import fnmatch
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED_FOLDERS = {".git", "data", "docs", "debian", "node_modules", "__pycache__"}
CORPUS_SUFFIXES = (".h", ".hh", ".hpp", ".inl", ".c", ".cc", ".cpp", ".cmake", ".txt", ".sh", ".py", ".js",
                   ".mjs", ".html", ".css", ".in")
FILE_SUFFIXES = (".h", ".hpp", ".cpp", ".md", ".png", ".py", ".sh", ".txt", ".cmake", ".json", ".ogg", ".wav",
                 ".js", ".html")
SPAN = re.compile(r"(`+)(.+?)\1", re.S)
LINK = re.compile(r"\]\(([^)\s#]+)")
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def is_build_folder(path):
    return os.path.isfile(os.path.join(path, "CMakeCache.txt"))


def walk_tree(source_dir):
    """Every file and folder of the tree (relative paths), and the set of
    words of its sources."""
    entries, words = set(), set()
    for root, dirs, files in os.walk(source_dir):
        rel_root = os.path.relpath(root, source_dir)
        dirs[:] = sorted(d for d in dirs if not (rel_root == "." and d in SKIPPED_FOLDERS) and
                         d != ".git" and not is_build_folder(os.path.join(root, d)))
        for name in dirs + files:
            entries.add(os.path.normpath(os.path.join(rel_root, name)))
        for name in files:
            if name.endswith(CORPUS_SUFFIXES) or name == "CMakeLists.txt":
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as text:
                    words.update(WORD.findall(text.read()))
    # The map may name files of the folders kept out of the words (documents,
    # data, packaging), so they count as paths.
    for folder in sorted(SKIPPED_FOLDERS - {".git", "node_modules", "__pycache__"}):
        for root, dirs, files in os.walk(os.path.join(source_dir, folder)):
            for name in dirs + files:
                entries.add(os.path.relpath(os.path.join(root, name), source_dir))
    return entries, words


def read_allowed(path):
    allowed = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            match = re.fullmatch(r"\s*`(.+?)`\s*:\s*(\S.*)", line.rstrip("\n"))
            if not match:
                sys.exit(f"{path}:{number}: expected `span` : reason, got: {line.rstrip()}")
            allowed[match.group(1)] = number
    return allowed


def path_exists(token, entries, top_level):
    path = os.path.normpath(token.rstrip("/"))
    if path.split("/")[0] in top_level:
        return path in entries
    return any(entry == path or entry.endswith("/" + path) for entry in entries)


def looks_like_path(token):
    return "/" in token.strip("/") or token.endswith("/") or token.endswith(FILE_SUFFIXES)


def pattern_exists(span, entries):
    """A path with placeholders (`platform/<name>/`) or wildcards names the
    files it matches: at least one must be there."""
    pattern = re.sub(r"<[^>]*>", "*", span).rstrip("/")
    return any(fnmatch.fnmatchcase(entry, pattern) or fnmatch.fnmatchcase(entry, "*/" + pattern) for entry in entries)


def check_span(span, entries, words, top_level):
    """What a span names that the tree lacks."""
    if re.fullmatch(r"[\w./\-<>*]+", span) and re.search(r"[<*]", span) and looks_like_path(span):
        return [] if pattern_exists(span, entries) else [f"no file or folder matches {span}"]
    missing = []
    text = re.sub(r'"[^"]*"', " ", span)  # quoted strings are data, not names
    for token in re.findall(r"[\w./\-]+", text):
        if looks_like_path(token) and "://" not in span:
            # A bare extension (`.png`) names a kind of file, not a file.
            if not token.startswith(".") and not path_exists(token, entries, top_level):
                missing.append(f"no file or folder {token}")
            continue
        for word in WORD.findall(token):
            if word.endswith("_"):
                if not any(w.startswith(word) for w in words):
                    missing.append(f"no name starts with {word}")
            elif word not in words:
                missing.append(f"no {word} in the sources")
    return missing


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source_dir = os.path.abspath(sys.argv[1])
    map_path = sys.argv[2] if len(sys.argv) == 3 else os.path.join(source_dir, "docs", "architecture.md")
    allowed_path = os.path.join(HERE, "map_words.txt")
    allowed = read_allowed(allowed_path)
    entries, words = walk_tree(source_dir)
    top_level = {entry for entry in entries if "/" not in entry}
    with open(map_path, encoding="utf-8") as text:
        lines = text.read().split("\n")
    faults, used, checked = [], set(), 0
    in_fence = False
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
            continue
        if in_fence:
            continue
        spans = [match.group(2) for match in SPAN.finditer(line)]
        for target in LINK.findall(line):
            if not re.match(r"[a-z]+:", target):
                checked += 1
                rel = os.path.normpath(os.path.join(os.path.dirname(os.path.relpath(map_path, source_dir)), target))
                if rel not in entries:
                    faults.append(f"{os.path.basename(map_path)}:{number}: the link {target} leads nowhere")
        for span in spans:
            checked += 1
            if span in allowed:
                used.add(span)
                continue
            for reason in check_span(span, entries, words, top_level):
                faults.append(f"{os.path.basename(map_path)}:{number}: `{span}`: {reason}")
    for span, number in allowed.items():
        if span not in used:
            faults.append(f"map_words.txt:{number}: `{span}` is no longer in the map")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} name(s) of the map not in the tree: correct the map (or the code), or list a "
              f"span that is not code in tests/layers/map_words.txt with its reason")
        return 1
    if checked == 0:
        print(f"no code spans found in {map_path}")
        return 1
    print(f"{checked} names of the map are in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
