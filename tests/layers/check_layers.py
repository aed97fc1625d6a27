#!/usr/bin/env python3
"""Fails when the program's folders use one another other than downwards.

Three kinds of use are checked against the layers of layers.txt:
  include  every #include, quoted or angled, relative (../) or from the
           source root, of any header extension;
  link     the CMake targets' links, drawn by `cmake --graphviz` from the
           build folder: no upward or sibling link, no cycle;
  call     the symbols of every object file of the program's targets: an
           undefined symbol of one layer defined only in a higher or sibling
           folder is an upward call.
A needed crossing is named in allowed_crossings.txt; an allowance that
nothing uses any more fails too.

Usage: check_layers.py SOURCE_DIR [BUILD_DIR]
Without BUILD_DIR only the includes are checked.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTSIDE = ["tools", "tests", "bench"]
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tcc", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Symbols of a definition in nm's POSIX output: text, data, bss, read-only,
# weak, unique, common.
DEFINED = set("TDBRWVuVCGSI")
MAX_FAULTS_SHOWN = 200


def read_layers(path):
    layers = []
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            text = line.split("#", 1)[0].split()
            if text:
                layers.append([folder.rstrip("/") for folder in text])
    return layers


LAYERS = read_layers(os.path.join(HERE, "layers.txt"))


def under(path, prefix):
    return path == prefix or path.startswith(prefix.rstrip("/") + "/")


def folder_of(path):
    """(folder, rank) of the longest layered folder holding path, or None."""
    best = None
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            if under(path, folder) and (best is None or len(folder) > len(best[0])):
                best = (folder, rank)
    return best


def outside(path):
    return any(under(path, folder) for folder in OUTSIDE)


def crossing(source, target, verb):
    """Why source using target crosses the layers, or None."""
    if outside(target):
        return f"{verb} {target.split('/')[0]}/, which stands outside the program"
    mine, theirs = folder_of(source), folder_of(target)
    if mine is None or theirs is None:
        return None
    if theirs[0] == mine[0] or theirs[1] < mine[1]:
        return None
    where = "a folder of the same layer" if theirs[1] == mine[1] else "a higher layer"
    return f"{mine[0]} {verb} {theirs[0]}, {where}"


class Allowances:
    """Lines `KIND FROM -> TO [SYMBOL...] : reason` (KIND include, link or
    call); each side a file or folder, symbols as nm demangles them, without
    parameters."""

    def __init__(self, path):
        self.path = path
        self.entries = []
        self.used = set()
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                match = re.fullmatch(r"(include|link|call)\s+(\S+)\s*->\s*(\S+)((?:\s+[^:\s]+)*)\s*:\s*(\S.*)", text)
                if not match:
                    sys.exit(f"{path}:{number}: expected `include|link|call FROM -> TO [SYMBOL...] : reason`, "
                             f"got: {line.rstrip()}")
                kind, source, target, symbols = match.group(1), match.group(2), match.group(3), match.group(4)
                for symbol in symbols.split() or [None]:
                    self.entries.append((kind, source, target, symbol))

    def allows(self, kind, source, target, symbol=None):
        found = False
        for entry in self.entries:
            if entry[0] == kind and under(source, entry[1]) and under(target, entry[2]) and \
                    (entry[3] is None or entry[3] == symbol):
                self.used.add(entry)
                found = True
        return found

    def unused(self, kinds):
        name = os.path.basename(self.path)
        return [f"{name}: `{kind} {source} -> {target}{' ' + symbol if symbol else ''}` allows a crossing "
                f"nothing makes any more" for kind, source, target, symbol in self.entries
                if kind in kinds and (kind, source, target, symbol) not in self.used]


# ----- includes -----

def program_files(source_dir):
    tops = sorted({folder.split("/")[0] for layer in LAYERS for folder in layer})
    for top in tops:
        for root, dirs, files in os.walk(os.path.join(source_dir, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(root, name), source_dir)


def resolve(source_dir, including, bracket, name):
    """The tree path an include names, or None for a header from elsewhere.
    A quoted name is looked up beside the including file first; both forms
    then from the source root, the program's one include folder."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.append(name)
    for candidate in candidates:
        path = os.path.normpath(candidate)
        if path.startswith(".."):
            continue
        if os.path.isfile(os.path.join(source_dir, path)):
            return path
    # A name that reaches into a tree folder but names no file still says
    # where it means to go.
    path = os.path.normpath(os.path.join(os.path.dirname(including), name) if bracket == '"' and
                            name.startswith(".") else name)
    if folder_of(path) or outside(path):
        return path
    return None


def check_includes(source_dir, allowed):
    faults, checked = [], 0
    for path in program_files(source_dir):
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                checked += 1
                bracket, name = match.group(1), match.group(2)
                target = resolve(source_dir, path, bracket, name)
                if target is None:
                    continue
                reason = crossing(path, target, "includes")
                if reason and not allowed.allows("include", path, target):
                    shown = f'"{name}"' if bracket == '"' else f"<{name}>"
                    faults.append(f"{path}:{number}: #include {shown} ({target}): {reason}")
    return faults, checked


# ----- the build: targets, links, objects -----

QUERY = os.path.join(".cmake", "api", "v1", "query", "codemodel-v2")


def reply_indexes(reply):
    return sorted(name for name in os.listdir(reply) if name.startswith("index-")) if os.path.isdir(reply) else []


def read_codemodel(build_dir):
    reply = os.path.join(build_dir, ".cmake", "api", "v1", "reply")
    indexes = reply_indexes(reply)
    if not indexes and os.path.isfile(os.path.join(build_dir, QUERY)):
        # CMake reads queries before it configures, so the first configure of
        # a build folder, which wrote the query, answers none; configuring
        # the folder again writes the reply and changes nothing else.
        cmake = os.environ.get("BRAKKEL_CMAKE", "cmake")
        subprocess.run([cmake, build_dir], capture_output=True, check=False, timeout=300)
        indexes = reply_indexes(reply)
    if not indexes:
        sys.exit(f"no CMake file-API reply in {build_dir}: configure the build again "
                 f"(tests/layers/extra.cmake asks for one in {QUERY})")
    with open(os.path.join(reply, indexes[-1]), encoding="utf-8") as index:
        codemodel = json.load(index)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel), encoding="utf-8") as model:
        configuration = json.load(model)["configurations"][0]
    targets = {}
    for ref in configuration["targets"]:
        with open(os.path.join(reply, ref["jsonFile"]), encoding="utf-8") as target:
            targets[ref["id"]] = json.load(target)
    return targets


def target_folders(target, source_dir):
    """The layered folders of a target's compiled sources; None when any
    source stands outside the program (tests, tools, benchmarks)."""
    folders = set()
    for source in target.get("sources", []):
        if "compileGroupIndex" not in source:
            continue
        path = os.path.normpath(source["path"])
        if os.path.isabs(path):
            path = os.path.relpath(path, source_dir)
        placed = folder_of(path)
        if placed is None:
            return None
        folders.add(placed)
    return folders


def read_link_graph(build_dir, targets):
    """Each target's direct links to other targets of the build, as
    `cmake --graphviz` draws them (the file-API reply lists only the build
    order, which CMake thins out and cuts at cycles of static libraries)."""
    ids = {target["name"]: tid for tid, target in targets.items()}
    cmake = os.environ.get("BRAKKEL_CMAKE", "cmake")
    with tempfile.TemporaryDirectory() as scratch:
        dot = os.path.join(scratch, "links.dot")
        run = subprocess.run([cmake, f"--graphviz={dot}", build_dir], capture_output=True, text=True,
                             cwd=scratch, timeout=300, check=False)
        if run.returncode != 0 or not os.path.isfile(dot):
            sys.exit(f"cmake --graphviz failed on {build_dir}:\n{run.stdout}{run.stderr}")
        with open(dot, encoding="utf-8") as text:
            graph = text.read()
    names = dict(re.findall(r'"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', graph))
    edges = {}
    for source, target in re.findall(r'"(node\d+)"\s*->\s*"(node\d+)"', graph):
        a, b = ids.get(names.get(source)), ids.get(names.get(target))
        if a and b:
            edges.setdefault(a, []).append(b)
    return edges


def check_links(targets, build_dir, source_dir, allowed):
    faults = []
    placed = {tid: target_folders(t, source_dir) for tid, t in targets.items()}
    program = {tid for tid, folders in placed.items() if folders}
    links = read_link_graph(build_dir, targets)
    edges = {tid: sorted(set(links.get(tid, []))) for tid in program}
    for tid in sorted(program, key=lambda t: targets[t]["name"]):
        name = targets[tid]["name"]
        for dep in edges[tid]:
            dep_name = targets[dep]["name"]
            if placed[dep] is None:
                if not allowed.allows("link", name, dep_name):
                    faults.append(f"link {name} -> {dep_name}: the program links a target built from "
                                  f"tools/, tests/ or bench/")
                continue
            if dep not in program:
                continue
            for folder, rank in sorted(placed[tid]):
                for dep_folder, dep_rank in sorted(placed[dep]):
                    if dep_folder == folder or dep_rank < rank:
                        continue
                    where = "a folder of the same layer" if dep_rank == rank else "a higher layer"
                    if not allowed.allows("link", name, dep_name):
                        faults.append(f"link {name} ({folder}) -> {dep_name} ({dep_folder}): {where}")
    # A cycle, whatever the layers say.
    state = {}

    def visit(tid, path):
        state[tid] = 1
        for dep in edges.get(tid, []):
            if state.get(dep) == 1:
                loop = path[path.index(dep):] + [dep]
                faults.append("link cycle: " + " -> ".join(targets[t]["name"] for t in loop))
            elif dep in program and dep not in state:
                visit(dep, path + [dep])
        state[tid] = 2

    for tid in sorted(program, key=lambda t: targets[t]["name"]):
        if tid not in state:
            visit(tid, [tid])
    return faults, sum(len(e) for e in edges.values())


def program_objects(targets, source_dir, build_dir):
    """(object file, source path) of every compiled source of the program's
    targets, as Ninja and Makefiles lay them out."""
    objects, missing = [], []
    for target in targets.values():
        if not target_folders(target, source_dir) or target["type"] not in \
                ("STATIC_LIBRARY", "OBJECT_LIBRARY", "EXECUTABLE", "SHARED_LIBRARY"):
            continue
        target_dir = os.path.join(build_dir, target["paths"]["build"], "CMakeFiles", target["name"] + ".dir")
        for source in target["sources"]:
            if "compileGroupIndex" not in source:
                continue
            path = os.path.normpath(os.path.relpath(source["path"], source_dir)
                                    if os.path.isabs(source["path"]) else source["path"])
            obj = os.path.join(target_dir, path + ".o")
            (objects if os.path.isfile(obj) else missing).append((obj, path))
    return objects, missing


def read_symbols(objects):
    """Per source path, its (defined, undefined) mangled symbols; and the
    demangled name of each."""
    defined, undefined = {}, {}
    path_of = {obj: path for obj, path in objects}
    for path in path_of.values():
        defined.setdefault(path, set())
        undefined.setdefault(path, set())
    # One nm for all objects; -A names the object on every line.
    out = subprocess.run(["nm", "-A", "-P", *path_of], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        obj, _, rest = line.partition(": ")
        fields = rest.split()
        if obj not in path_of or len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            undefined[path_of[obj]].add(name)
        elif kind in DEFINED:
            defined[path_of[obj]].add(name)
    names = sorted(set().union(*defined.values(), *undefined.values())) if defined else []
    demangled = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True,
                               check=True).stdout.splitlines()
    return defined, undefined, dict(zip(names, demangled))


def short(demangled):
    """A demangled name without its parameter list, as allowances name it."""
    depth = 0
    for i in range(len(demangled) - 1, -1, -1):
        if demangled[i] == ")":
            depth += 1
        elif demangled[i] == "(":
            depth -= 1
            if depth == 0:
                return demangled[:i]
    return demangled


def check_calls(objects, allowed):
    defined, undefined, demangled = read_symbols(objects)
    definers = {}
    for path, symbols in defined.items():
        for symbol in symbols:
            definers.setdefault(symbol, set()).add(path)
    faults, checked = [], 0
    for path in sorted(undefined):
        mine = folder_of(path)
        for symbol in sorted(undefined[path]):
            homes = definers.get(symbol)
            if not homes:
                continue  # a system library's
            checked += 1
            # Defined at home or below is fine, also when a higher layer
            # holds a copy too (inline functions, templates).
            if any(not crossing(path, home, "calls") for home in homes):
                continue
            home = sorted(homes)[0]
            if allowed.allows("call", path, home, short(demangled[symbol])):
                continue
            faults.append(f"{path}: uses {demangled[symbol]}, defined in {home}: {crossing(path, home, 'calls')}")
    return faults, checked


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source_dir = os.path.abspath(sys.argv[1])
    allowed = Allowances(os.path.join(HERE, "allowed_crossings.txt"))
    faults, includes = check_includes(source_dir, allowed)
    kinds = {"include"}
    summary = [f"{includes} includes"]
    if len(sys.argv) == 3:
        build_dir = os.path.abspath(sys.argv[2])
        targets = read_codemodel(build_dir)
        link_faults, links = check_links(targets, build_dir, source_dir, allowed)
        objects, missing = program_objects(targets, source_dir, build_dir)
        if missing:
            faults += [f"{path}: no object file {obj}: build the program before checking its calls"
                       for obj, path in missing]
        call_faults, calls = check_calls(objects, allowed) if objects else ([], 0)
        faults += link_faults + call_faults
        kinds |= {"link", "call"}
        summary += [f"{links} links", f"{calls} uses of symbols in {len(objects)} objects"]
    else:
        print("no build folder given: links and calls not checked")
    faults += allowed.unused(kinds)
    for fault in faults[:MAX_FAULTS_SHOWN]:
        print(fault)
    if len(faults) > MAX_FAULTS_SHOWN:
        print(f"... and {len(faults) - MAX_FAULTS_SHOWN} more")
    if faults:
        print(f"{len(faults)} fault(s) in the layers: move the code down, hand the lower layer an interface, "
              f"or name a needed crossing with its reason in tests/layers/allowed_crossings.txt "
              f"(and drop an allowance nothing needs)")
        return 1
    if includes == 0:
        print(f"no includes found under {source_dir}")
        return 1
    print(", ".join(summary) + " keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
