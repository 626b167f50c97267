#!/usr/bin/env bash
# Lists every cycle between folders that the #include "..." lines of a source tree make, at
# every level of folders: at level 1 each top folder is one node (src/program, src/app ...),
# at level 2 each folder one below the top is one (src/program/keys, src/program/printing
# ...), and the files of a folder above that level stay in their folder's node. For each
# cycle it shows the folders, one include line of each step, and exits 1; with none it
# says so and exits 0.
#   tools/folder_cycles.sh [folder]     (default: src)
# An include names a file from the top of the tree, or from the including file's folder;
# one that names no file in the tree (a system header, a generated file) is no edge.
set -euo pipefail

root=${1:-src}
[ -d "$root" ] || {
  echo "folder_cycles: no folder $root" >&2
  exit 2
}
cd "$root"

{
  find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort | sed 's/^/F\t/'
  find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort |
    xargs -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' |
    sed -E 's|^\./||; s|^([^:]*):([0-9]+):[^"]*"([^"]*)".*$|I\t\1\t\2\t\3|'
} | awk -v root="$root" '
BEGIN { FS = "\t" }

function dirname(path,    i) {
  i = match(path, /\/[^\/]*$/)
  return i ? substr(path, 1, i - 1) : ""
}

# "a/./b/../c" -> "a/c"; "" when it climbs out of the tree.
function normal(path,    n, part, out, m, i) {
  n = split(path, part, "/")
  m = 0
  for (i = 1; i <= n; i++) {
    if (part[i] == "" || part[i] == ".") continue
    if (part[i] == "..") {
      if (m == 0) return ""
      m--
      continue
    }
    out[++m] = part[i]
  }
  path = ""
  for (i = 1; i <= m; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}

# The node of a file at a level: its folder cut to that many parts ("." for the top).
function node(file, level,    dir, n, part, i, out) {
  dir = dirname(file)
  if (dir == "") return "."
  n = split(dir, part, "/")
  if (n > level) n = level
  out = part[1]
  for (i = 2; i <= n; i++) out = out "/" part[i]
  return out
}

$1 == "F" {
  known[$2] = 1
  d = split(dirname($2), junk, "/")
  if (dirname($2) != "" && d > deepest) deepest = d
  next
}

$1 == "I" {
  from = $2
  target = normal($4)
  if (!(target in known)) {
    here = dirname(from)
    target = normal((here == "" ? "" : here "/") $4)
    if (!(target in known)) next
  }
  edges++
  edge_from[edges] = from
  edge_line[edges] = $3
  edge_to[edges] = target
  edge_text[edges] = $4
}

END {
  found = 0
  for (level = 1; level <= deepest; level++) {
    delete adj
    delete evidence
    delete nodes
    delete reach
    delete placed
    count = 0
    for (e = 1; e <= edges; e++) {
      a = node(edge_from[e], level)
      b = node(edge_to[e], level)
      if (!(a in nodes)) { nodes[a] = 1; name[++count] = a }
      if (!(b in nodes)) { nodes[b] = 1; name[++count] = b }
      if (a == b) continue
      if (!((a, b) in adj)) {
        adj[a, b] = 1
        evidence[a, b] = root "/" edge_from[e] ":" edge_line[e] " includes " edge_text[e]
      }
    }
    # The folders in order of their names, so that each cycle is told the same way.
    for (i = 2; i <= count; i++) {
      x = name[i]
      for (j = i - 1; j >= 1 && name[j] > x; j--) name[j + 1] = name[j]
      name[j + 1] = x
    }
    # What each folder reaches, by a walk from it.
    for (i = 1; i <= count; i++) {
      start = name[i]
      top = 0
      stack[++top] = start
      while (top > 0) {
        u = stack[top--]
        for (j = 1; j <= count; j++) {
          v = name[j]
          if ((u, v) in adj && !((start, v) in reach)) {
            reach[start, v] = 1
            stack[++top] = v
          }
        }
      }
    }
    # Folders that reach each other are one cycle; each is shown once, by its shortest
    # way round from its first folder.
    for (i = 1; i <= count; i++) {
      u = name[i]
      if (u in placed || !((u, u) in reach)) continue
      members = ""
      for (j = 1; j <= count; j++) {
        v = name[j]
        if (v == u || ((u, v) in reach && (v, u) in reach)) {
          placed[v] = 1
          members = members (members == "" ? "" : ", ") v
        }
      }
      found++
      print "level " level ": a cycle between " members
      delete came_from
      delete seen
      head = 1
      tail = 0
      queue[++tail] = u
      seen[u] = 1
      last = ""
      while (head <= tail && last == "") {
        x = queue[head++]
        for (j = 1; j <= count; j++) {
          v = name[j]
          if (!((x, v) in adj)) continue
          if (v == u) { last = x; break }
          if (!(v in seen)) {
            seen[v] = 1
            came_from[v] = x
            queue[++tail] = v
          }
        }
      }
      steps = 0
      for (x = last; x != u; x = came_from[x]) way[++steps] = x
      way[++steps] = u
      prev = u
      for (s = steps - 1; s >= 1; s--) {
        print "  " prev " -> " way[s] "   " evidence[prev, way[s]]
        prev = way[s]
      }
      print "  " prev " -> " u "   " evidence[prev, u]
    }
  }
  if (found) exit 1
  print "no folder cycles in " root
}
'
