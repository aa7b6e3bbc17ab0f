#!/usr/bin/env bash
# Peak memory of the real program after F5 over an AJUSTE_CIERRE of ROWS rows
# (100,000 unless --rows N): the program is started on Xvfb, F5 is pressed in
# its window (the connection's installation settings name the company, so the
# seeding reads the whole table), then Esc closes it; the peak resident set of
# the process is read at its end. The same run over an empty table gives the
# program's own floor, and the difference per row is the memory per row held.
# Prints the peak against the 60 MiB target last, as ratio=N.NN (peak / 60 MiB).
# Usage: bench/bench_memory_f5.sh [--rows N] [BUILD_DIR]   (needs xvfb-run, xdotool)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rows=100000 build="$here/build"
while [ $# -gt 0 ]; do
  case $1 in
    --rows) rows=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
build=$(realpath "$build")
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "bench_memory_f5: $tool is missing (scripts/install-deps installs it)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/teravon"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"Directorio"="%s"\r\n' "$work/teravon" > "$work/registry.reg"
printf '%s\r\n' "$work" > "$work/teravon/SERVIDORES.cfg"

# A company with demo data and `$1` adjustment rows spread over a year.
company() {
  "$here/db/create-company" "$work/$1.fdb" --demo >/dev/null
  isql-fb -q -user SYSDBA "$work/$1.fdb" <<SQL
set term ^;
execute block as declare i integer = 1; begin
  while (i <= $1) do begin
    insert into AJUSTE_CIERRE values (0, dateadd(-mod(:i, 365) day to current_date), current_date, mod(:i, 50), 0.8, null);
    i = i + 1;
  end
end^
set term ;^
commit;
SQL
}

# Peak resident set (KiB) of the program pressed F5 then Esc on company `$1`;
# a display that could not be had, or a program that did not end well, is
# tried again.
peak_after_f5() {
  for _ in 1 2 3; do
    rm -f "$work/peak-$1"
    if one_run "$1" && grep -q '^[0-9]*$' <(tail -n 1 "$work/peak-$1") && [ "$(wc -l < "$work/peak-$1")" = 1 ]; then
      tail -n 1 "$work/peak-$1"
      return 0
    fi
  done
  echo "bench_memory_f5: the program did not run to its end on Xvfb" >&2
  exit 1
}

one_run() {
  QUENLITH_REGISTRY="$work/registry.reg" QUENLITH_DATABASE="$work/$1.fdb" QUENLITH_USER=SYSDBA \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
      /usr/bin/time -f "%M" -o "$1" timeout 120 "$2" & pid=$!
      win=
      for _ in $(seq 1 300); do
        win=$(xdotool search --name "^Quenlith$" 2>/dev/null | tail -n 1)
        [ -n "$win" ] && break
        sleep 0.1
      done
      sleep 1
      # The keys are typed into the window, given the focus (there is no window manager).
      xdotool windowfocus --sync "$win"
      xdotool key F5
      xdotool key Escape
      wait "$pid"
    ' x "$work/peak-$1" "$build/app/quenlith" >/dev/null 2>&1
}

company 0
company "$rows"
floor=$(peak_after_f5 0)
peak=$(peak_after_f5 "$rows")
awk -v f="$floor" -v p="$peak" -v n="$rows" 'BEGIN {
  printf "peak after F5: %.1f MiB over %d rows, %.1f MiB over an empty table; %.0f bytes per row held\n", p / 1024, n, f / 1024, (p - f) * 1024 / n
  printf "ratio=%.2f\n", p / 1024 / 60 }'
