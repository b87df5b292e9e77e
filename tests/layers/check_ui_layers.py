#!/usr/bin/env python3
"""Holds the window libraries to their layers.

The build writes one line per library of a ui folder: its name, its folder, the libraries it
links and its sources, tab-separated (lists comma-separated). This check fails when
- the libraries link each other in a cycle,
- a library compiles sources of another folder, or a ui folder with sources has no library,
- a file of one ui folder includes a header of a ui folder its library does not link.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers(layers_path):
    layers = {}
    with open(layers_path, encoding="utf-8") as listing:
        for line in listing:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, links, sources = (line.split("\t") + ["", "", ""])[:4]
            layers[name] = {
                "folder": folder.strip("/"),
                "links": [link for link in links.split(",") if link],
                "sources": [source for source in sources.split(",") if source],
            }
    return layers


def owner_of(path, folders):
    """The library folder a file belongs to: the deepest one that holds it, or None."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def find_cycle(layers):
    names = set(layers)
    state = {}
    path = []

    def visit(name):
        state[name] = "open"
        path.append(name)
        for link in layers[name]["links"]:
            if link not in names:
                continue
            if state.get(link) == "open":
                return path[path.index(link):] + [link]
            if link not in state:
                cycle = visit(link)
                if cycle:
                    return cycle
        path.pop()
        state[name] = "done"
        return None

    for name in sorted(names):
        if name not in state:
            cycle = visit(name)
            if cycle:
                return cycle
    return None


def reachable(layers, name):
    seen = set()
    stack = [name]
    while stack:
        for link in layers[stack.pop()]["links"]:
            if link in layers and link not in seen:
                seen.add(link)
                stack.append(link)
    return seen


def ui_folders_with_sources(root):
    found = set()
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = [d for d in subdirs if not d.startswith(".") and d not in ("build", "tests", "bench")]
        relative = os.path.relpath(directory, root).replace(os.sep, "/")
        if re.search(r"(^|/)ui(/|$)", relative) and any(f.endswith(".cpp") for f in files):
            found.add(relative)
    return found


def check(root, layers):
    errors = []
    cycle = find_cycle(layers)
    if cycle:
        errors.append("the window libraries link in a cycle: " + " -> ".join(cycle))

    folder_of = {name: layer["folder"] for name, layer in layers.items()}
    library_of = {folder: name for name, folder in folder_of.items()}
    folders = list(library_of)

    for name, layer in sorted(layers.items()):
        for source in layer["sources"]:
            absolute = source if os.path.isabs(source) else os.path.join(root, layer["folder"], source)
            relative = os.path.relpath(os.path.normpath(absolute), root).replace(os.sep, "/")
            if owner_of(relative, folders) != layer["folder"]:
                errors.append(f"{name} compiles {relative}, which is not in its folder {layer['folder']}")

    for folder in sorted(ui_folders_with_sources(root)):
        if owner_of(folder, folders) is None:
            errors.append(f"{folder} has sources but no library of its own")

    for name, layer in sorted(layers.items()):
        allowed = {folder_of[link] for link in reachable(layers, name)} | {layer["folder"]}
        top = os.path.join(root, layer["folder"])
        for directory, _, files in os.walk(top):
            for file_name in sorted(files):
                if not file_name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, file_name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                if owner_of(relative, folders) != layer["folder"]:
                    continue  # a nested folder with a library of its own
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = owner_of(match.group(1), folders)
                        if target is not None and target not in allowed:
                            errors.append(f"{relative}:{number} includes {match.group(1)}, but {name} does not "
                                          f"link {library_of[target]} ({target})")
    return errors


def main(argv):
    if len(argv) != 3:
        print("usage: check_ui_layers.py <source root> <layers file>", file=sys.stderr)
        return 2
    root, layers_path = argv[1], argv[2]
    layers = read_layers(layers_path)
    if not layers:
        print(f"{layers_path}: no window libraries listed", file=sys.stderr)
        return 1
    errors = check(root, layers)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{len(layers)} window libraries, linked and included downward only")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
