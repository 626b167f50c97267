#!/bin/sh
# 100,000 labels to `pdf:`, in the clean look (the default) and in the dot look, against
# the same list to a `.prn` file with `--no-preview` (the printer's bytes alone), the built
# program run from outside on all the machine's cores, interleaved, the median of each.
# Then the peak memory of 1,000,000 labels to `pdf:` in each look (from /usr/bin/time),
# which stays as it is however long the list.
# Usage: bench/pdf_speed_prn_compare.sh [BUILD_DIR [RUNS]]   (a Release build; needs time)
set -eu
build=${1:-build-release}
runs=${2:-5}
bench=pdf_speed_prn_compare
. "$(dirname "$0")/bench_setup.sh"
need_tools "apt-get install time" /usr/bin/time
need_tools "" python3
need_built "$build/lablox"
lablox=$(cd "$build" && pwd)/lablox

python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
open(work + '/RETADDRS.TXT', 'w', newline='').write(
    'LABLOX Demo Office\r\n17 Sample Street\r\nSuite 4\r\n')
for n in (100000, 1000000):
    with open('%s/list-%d.csv' % (work, n), 'w', newline='') as out:
        out.write('Name,Company,Dept,Street,City,State,Zip,Ext,Notation\r\n')
        for i in range(n):
            out.write(f'Person Number {i},"Company {i % 977}, Ltd",Dept {i % 13},{i % 100000} '
                      f'Main Street,Springfield,IL,{10000 + i % 89999},{1000 + i % 8999},'
                      f'Note {i % 7}\r\n')
PY

run_prn() {
  rm -f "$work/out.prn"
  (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$lablox" --merge list-100000.csv \
    --printer out.prn --no-preview --quiet </dev/null >/dev/null 2>"$work/err.txt") ||
    fail "lablox --printer out.prn --no-preview failed: $(cat "$work/err.txt")"
  cut -d' ' -f1 "$work/time.txt"
}
run_pdf() {
  rm -f "$work/out.pdf"
  (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time.txt" "$lablox" --merge "$1" \
    --printer pdf:out.pdf --look "$2" --quiet </dev/null >/dev/null 2>"$work/err.txt") ||
    fail "lablox --printer pdf:out.pdf failed: $(cat "$work/err.txt")"
  cut -d' ' -f1 "$work/time.txt"
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

: >"$work/clean.txt"
: >"$work/dot.txt"
: >"$work/prn.txt"
i=0
while [ "$i" -lt "$runs" ]; do
  run_pdf list-100000.csv clean >>"$work/clean.txt"
  run_prn >>"$work/prn.txt"
  run_pdf list-100000.csv dot >>"$work/dot.txt"
  i=$((i + 1))
done
prn=$(median <"$work/prn.txt")
printf '100,000 labels to .prn --no-preview:        %6.2f s (median of %d)\n' "$prn" "$runs"
for look in clean dot; do
  pdf=$(median <"$work/$look.txt")
  printf '100,000 labels to pdf:, the %-5s look:   %6.2f s, %4.1fx\n' "$look" "$pdf" \
    "$(echo "$pdf $prn" | awk '{print $1 / $2}')"
done
for look in clean dot; do
  run_pdf list-1000000.csv "$look" >/dev/null
  printf '1,000,000 labels to pdf:, the %-5s look: %s s, max RSS %s kB\n' "$look" \
    "$(cut -d' ' -f1 "$work/time.txt")" "$(cut -d' ' -f2 "$work/time.txt")"
done
