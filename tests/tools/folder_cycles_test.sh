#!/usr/bin/env bash
# tools/folder_cycles.sh on small trees: cycles at the top level, one level down and
# between a folder and its own subfolder are found and shown step by step; includes of
# the same folder, of files not in the tree and of system headers are no edges.
#   folder_cycles_test.sh PATH/TO/folder_cycles.sh
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# put FILE LINE...: a file of the fixture with those lines.
put() {
  local file=$work/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# expect_lines OUTPUT LINE...: every line is in the output, as it is.
expect_lines() {
  local output=$1 line
  shift
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$output" || fail "missing line: $line"$'\n'"in:"$'\n'"$output"
  done
}

# A tree without a cycle: each folder includes only below it, its own files, a system
# header and a generated file that is not in the tree.
put clean/app/main.cpp '#include "app/run.h"' '#include "lib/b.h"' '#include <vector>'
put clean/app/run.h '#include "lib/sub/c.h"'
put clean/lib/b.h '#include "lib/sub/c.h"' '#include "b_detail.h"' '#include "generated/table.h"'
put clean/lib/b_detail.h '#include <string>'
put clean/lib/sub/c.h '  #  include "lib/sub/e.h"'
put clean/lib/sub/e.h ''
if output=$(bash "$script" "$work/clean"); then
  expect_lines "$output" "no folder cycles in $work/clean"
else
  fail "a tree without a cycle was refused: $output"
fi

# A tree with three cycles, each shown with an include line of every step:
#   top level:       one -> two -> one (through one/deep, a folder further down)
#   one level down:  three/a -> three/b -> three/a, inside three (no cycle at the top)
#   folder and sub:  four -> four/sub -> four; the relative include is followed too
put cycles/one/x.h '#include "two/y.h"'
put cycles/two/y.h '#include <cstdio>' '#include "one/deep/z.h"'
put cycles/one/deep/z.h ''
put cycles/three/a/p.h '#include "three/b/q.h"'
put cycles/three/b/q.h '#include "three/a/r.h"'
put cycles/three/a/r.h ''
put cycles/four/top.h '#include "sub/under.h"'
put cycles/four/sub/under.h '#include "../top.h"'
status=0
output=$(bash "$script" "$work/cycles") || status=$?
[ "$status" -eq 1 ] || fail "cycles: exit status $status, not 1"
root=$work/cycles
expect_lines "$output" \
  "level 1: a cycle between one, two" \
  "  one -> two   $root/one/x.h:1 includes two/y.h" \
  "  two -> one   $root/two/y.h:2 includes one/deep/z.h" \
  "level 2: a cycle between four, four/sub" \
  "  four -> four/sub   $root/four/top.h:1 includes sub/under.h" \
  "  four/sub -> four   $root/four/sub/under.h:1 includes ../top.h" \
  "level 2: a cycle between three/a, three/b" \
  "  three/a -> three/b   $root/three/a/p.h:1 includes three/b/q.h" \
  "  three/b -> three/a   $root/three/b/q.h:1 includes three/a/r.h"
# Nothing else is called a cycle: not three at the top, not one and two one level down
# (one/deep is a folder of its own there).
cycles=$(grep -c '^level' <<<"$output" || true)
[ "$cycles" -eq 3 ] || fail "cycles: $cycles cycles listed, not 3"$'\n'"$output"
grep -q "cycle between three$" <<<"$output" && fail "three called a cycle with itself"

# A folder that is not there is an error of its own, not "no cycles".
status=0
bash "$script" "$work/none" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a missing folder: exit status $status, not 2"

[ "$failures" -eq 0 ] || exit 1
echo "folder_cycles: all cases passed"
