#!/usr/bin/env python3
"""The include lines of scripts/check-layers, checked against its layers (see that script's head).
Usage: check-layers.py [repository root]"""
import glob
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
os.chdir(root)

feature, opens, face = set(), {}, {}
for cm in sorted(glob.glob("*/CMakeLists.txt")):
    with open(cm, encoding="utf-8") as f:
        text = " ".join(line.split("#", 1)[0].rstrip("\n") for line in f)
    if not re.search(r"^[ \t]*velmora_feature\(", open(cm, encoding="utf-8").read(), re.M):
        continue
    folder = cm[: -len("/CMakeLists.txt")]
    call = re.search(r"velmora_feature\([^)]*\)", text)
    words = call.group(0).replace("(", " ").replace(")", " ").split() if call else []
    feature.add(folder)
    names, on = [], False
    for w in words:
        if w == "OPENS":
            on = True
        elif re.fullmatch(r"[A-Z_]+", w):
            on = False
        elif on:
            names.append(w)
    opens[folder] = set(names)
    for i, w in enumerate(words[:-1]):
        if w == "FACE":
            face[folder] = words[i + 1]


def is_face(folder, included):  # the folder's one public header (FACE, else <Folder>.h)
    base = included.split("/", 1)[1]
    if "/" in base:
        return False
    return base == face[folder] if folder in face else base.lower() == folder.lower() + ".h"


# core's folders, lowest first; the files directly in core/ stand above every folder.
core_rank = {"database": 1, "state": 2, "schema": 3, "money": 4, "members": 5, "posting": 6}
core_top = 7


def core_level(below_core):  # 0: a folder not in the order
    if "/" not in below_core:
        return core_top
    return core_rank.get(below_core.split("/", 1)[0], 0)


def allowed(src, inc, path):
    top = inc.split("/", 1)[0]
    if src == "core" and top == "core":
        source, target = core_level(path[len("core/"):]), core_level(inc[len("core/"):])
        return source > 0 and 0 < target <= source
    if top == src:
        return True
    base = {"kit", "core", "platform"}
    if src == "apps/velmora":
        return top in {"mainwin", "startup"} | base
    if src == "apps/tillwick":
        return top in {"terminal", "startup"} | base
    if src == "platform":
        return False
    if src == "core":
        return top == "platform"
    if src == "kit":
        return top in {"core", "platform"}
    if src in ("startup", "terminal"):
        return top in base
    if src == "mainwin":
        return top in base or (top in feature and is_face(top, inc))
    if src in feature:
        return top in base or (top in opens[src] and is_face(top, inc))
    return False


# Folders whose include lines name one of ours: every top folder with sources, and tests/.
ours = {"tests"} | {cm.split("/", 1)[0] for cm in glob.glob("*/CMakeLists.txt")}
dirs = [d for d in ["platform", "core", "kit", "startup", "terminal", "mainwin", *sorted(feature),
                    "apps/velmora", "apps/tillwick"] if os.path.isdir(d)]
include = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]*)"')
bad = False
for d in dirs:
    for here, subdirs, files in os.walk(d):
        subdirs[:] = sorted(s for s in subdirs if s != "tools")
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(here, name)
            src = "/".join(path.split("/")[:2]) if path.startswith("apps/") else path.split("/", 1)[0]
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m or "/" not in m.group(1) or m.group(1).split("/", 1)[0] not in ours:
                        continue
                    if not allowed(src, m.group(1), path):
                        shown = os.path.dirname(path) if src == "core" else src
                        print(f'{path}:{number}: {shown} may not include "{m.group(1)}"')
                        bad = True
if bad:
    print("check-layers: include lines break the layers (see cmake/Velmora.cmake)", file=sys.stderr)
    sys.exit(1)
