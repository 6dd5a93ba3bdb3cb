#!/bin/sh
# Prints the include edges between the folders of the source tree and fails (exit 1) when the
# dependencies do not run one way:
#   - layers: src/platform/ includes only itself; the game folders (match, floor, player, bots,
#     menu, ads, tools) include neither content/ nor app/; content/ does not include app/;
#   - no circle between top-level folders (platform/ counted as one), nor between the
#     subfolders of platform/ (core at the bottom, the window loop at the top);
#   - no circle between files of different folders (platform's subfolders count as folders), nor
#     between the builders in content/, so each can be read without the others.
# A file is taken with its header: "x.h" and "x.cpp" are one node.
# Usage: scripts/include_graph.sh [SRC_DIR]   (default: the src/ beside this script)
set -eu
SRC="${1:-$(dirname "$0")/../src}"
exec python3 - "$SRC" <<'EOF'
import os
import re
import sys
from collections import defaultdict

src = sys.argv[1]
GAME = {"match", "floor", "player", "bots", "menu", "ads", "tools"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def stem(path):
    return os.path.splitext(path)[0]


def folder(node):
    """The folder a node counts in: platform's subfolders apart, else the top-level folder."""
    parts = node.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def top(node):
    return node.split("/")[0]


files = defaultdict(set)  # node -> nodes it includes
for root, _, names in os.walk(src):
    for name in sorted(names):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.relpath(os.path.join(root, name), src)
        with open(os.path.join(src, path), encoding="utf-8") as f:
            text = f.read()
        node = stem(path)
        files[node]
        for inc in INCLUDE.findall(text):
            if os.path.exists(os.path.join(src, inc)) and stem(inc) != node:
                files[node].add(stem(inc))


def cycles(graph):
    """Strongly connected components with more than one node (Tarjan, iterative)."""
    index, low, on, stack, out, counter = {}, {}, set(), [], [], [0]
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            v, it = work[-1]
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(graph.get(w, ())))))
                    break
                if w in on:
                    low[v] = min(low[v], index[w])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[v])
                if low[v] == index[v]:
                    comp = []
                    while True:
                        w = stack.pop()
                        on.discard(w)
                        comp.append(w)
                        if w == v:
                            break
                    if len(comp) > 1:
                        out.append(sorted(comp))
    return out


problems = []

# Folder edges, printed for reading, with how many files make each.
edges = defaultdict(int)
for node, targets in files.items():
    for t in targets:
        if folder(node) != folder(t):
            edges[(folder(node), folder(t))] += 1
for (a, b), n in sorted(edges.items()):
    print(f"{a} -> {b} ({n})")

# Layers.
for node, targets in sorted(files.items()):
    for t in sorted(targets):
        a, b = top(node), top(t)
        if a == "platform" and b != "platform":
            problems.append(f"layer: {node} (platform) includes {t}")
        elif a in GAME and b in ("content", "app"):
            problems.append(f"layer: {node} (game) includes {t}")
        elif a == "content" and b == "app":
            problems.append(f"layer: {node} (content) includes {t}")

# Circles between top-level folders.
folders = defaultdict(set)
for node, targets in files.items():
    folders[top(node)]
    for t in targets:
        if top(t) != top(node):
            folders[top(node)].add(top(t))
for comp in cycles(folders):
    problems.append("folder circle: " + " <-> ".join(comp))

# Circles between platform's subfolders.
layers = defaultdict(set)
for node, targets in files.items():
    if top(node) != "platform":
        continue
    layers[folder(node)]
    for t in targets:
        if top(t) == "platform" and folder(t) != folder(node):
            layers[folder(node)].add(folder(t))
for comp in cycles(layers):
    problems.append("platform folder circle: " + " <-> ".join(comp))

# Circles between files of different folders, or between content's builders.
for comp in cycles(files):
    spread = {folder(n) for n in comp}
    if len(spread) > 1 or spread == {"content"}:
        problems.append("file circle: " + " <-> ".join(comp))

for p in problems:
    print("FAIL " + p, file=sys.stderr)
if problems:
    sys.exit(1)
print("no include circles between folders; layers run content -> game -> platform")
EOF
