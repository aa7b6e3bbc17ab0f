#!/usr/bin/env bash
# Growth of the adjustment table from 10,000 to 100,000 to 1,000,000 rows: the
# F5 seeding, the filtered open and the whole unattended run, each timed by its
# own bench at each size. The time per added row between 10,000 and 1,000,000
# rows is compared with that between 10,000 and 100,000 (so that what does not
# depend on the table's size drops out); linear growth gives 1.00.
# Prints one line per path and the largest of the three as ratio=N.NN last.
# Usage: bench/bench_growth.sh [BUILD_DIR]   (takes several minutes)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")

seconds() { "$@" 2>/dev/null | sed -n 's/^ours_seconds=//p' | tail -n 1; }

worst=0
for path in seeding open unattended; do
  declare -A t=()
  for n in 10000 100000 1000000; do
    case $path in
      seeding) t[$n]=$(seconds "$build/bench/bench_adjustment_panel" --rows "$n") ;;
      open) t[$n]=$(seconds "$build/bench/bench_filtered_open" --rows "$n") ;;
      unattended) t[$n]=$(seconds "$here/bench/bench_unattended_run.sh" --rows "$n" --runs 2 "$build") ;;
    esac
  done
  line=$(awk -v a="${t[10000]}" -v b="${t[100000]}" -v c="${t[1000000]}" -v p="$path" 'BEGIN {
    near = (b - a) / 90000; far = (c - a) / 990000
    printf "%s: %.3f s at 10k, %.3f s at 100k, %.3f s at 1M; per added row %.3g s to 100k, %.3g s to 1M; %.2f\n", p, a, b, c, near, far, far / near }')
  echo "$line"
  worst=$(awk -v w="$worst" -v r="${line##* }" 'BEGIN { print (r > w ? r : w) }')
  unset t
done
printf 'ratio=%.2f\n' "$worst"
