#!/usr/bin/env bash
# The whole unattended run (process start to exit) on an embedded company with
# 50 VAT rates, 50 rules per rate, ROWS adjustment rows of which TODAY are
# dated today (the rows the run replaces) and 20,000 cash sales, next to
# isql-fb doing the same SQL work on a copy of the same database: read the
# rates, the adjustment table and the rules, one covering-rule query per rate,
# today's rows replaced by 50 new ones in one transaction, the posting
# procedure. Each side runs on a fresh copy of the database every time, both
# cold the same way, and the two take turns going first; the best (the mean
# of the fastest fifth) of RUNS runs of each (20 unless --runs N: a run of
# either varies by a fifth on a shared machine) is compared.
# Usage: bench/bench_unattended_run.sh [--rows N] [--today N] [--runs N] [BUILD_DIR]
# Prints the ratio (program / isql-fb) on its last line as ratio=N.NN.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rows=10000 today=50 runs=20 build="$here/build"
while [ $# -gt 0 ]; do
  case $1 in
    --rows) rows=$2; shift 2 ;;
    --today) today=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
build=$(realpath "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/teravon" "$work/a/datos/0001" "$work/b"
"$here/db/create-company" "$work/seed.fdb" >/dev/null
isql-fb -q -user SYSDBA "$work/seed.fdb" <<SQL
set term ^;
execute block as
  declare r integer = 0; declare k integer; declare i integer = 1;
begin
  while (r < 50) do begin
    insert into TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) values ('T' || :r, :r * 0.5);
    k = 0;
    while (k < 50) do begin
      insert into AJUSTE_CIERRE_AUTO values (0, current_date - 100 + :k, current_date + 100 - :k, :r * 0.5, 0.9, 'P' || :k);
      k = k + 1;
    end
    r = r + 1;
  end
  while (i <= $rows) do begin
    insert into AJUSTE_CIERRE values (0, iif(:i <= $today, current_date, current_date - 1 - mod(:i, 200)),
                                      current_date, mod(:i, 50) * 0.5, 0.8, null);
    i = i + 1;
  end
  i = 1;
  while (i <= 20000) do begin
    insert into VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
      values ('PV', :i, current_date, mod(:i, 50) * 0.5, 1000, 10, 1010);
    i = i + 1;
  end
end^
set term ;^
commit;
SQL
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"Directorio"="%s"\r\n' "$work/teravon" > "$work/registry.reg"
printf '%s\r\n' "$work/a" > "$work/teravon/SERVIDORES.cfg"

# The same SQL work for isql.
{
  echo "set heading off;"
  echo "select distinct TAIV_PORC from TARIFA_IVA;"
  echo "select AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE;"
  echo "select AJCI_ID, AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_PREFNO from AJUSTE_CIERRE_AUTO;"
  for r in $(seq 0 49); do
    echo "select AJCI_ID from AJUSTE_CIERRE_AUTO where AJCI_FECINI <= current_date and AJCI_FECFIN >= current_date and AJCI_PORC = $(awk "BEGIN{print $r*0.5}") order by AJCI_FECINI desc;"
  done
  echo "delete from AJUSTE_CIERRE where AJCI_FECINI = current_date;"
  for r in $(seq 0 49); do
    echo "insert into AJUSTE_CIERRE values (0, current_date, current_date, $(awk "BEGIN{print $r*0.5}"), 0.9, 'P0');"
  done
  echo "commit;"
  echo "select * from contado_rosquel(current_date, current_date);"
  echo "commit;"
} > "$work/same-work.sql"

now() { date +%s.%N; }
# The best of a side: the mean of its fastest fifth of runs (the fastest alone
# below five), as the C++ benches take it.
best() { sort -g | awk '{ t[NR] = $1 } END { k = int(NR / 5); if (k < 1) k = 1; for (j = 1; j <= k; ++j) s += t[j]; print s / k }'; }
: >"$work/ours.times"
: >"$work/isql.times"
# Seconds a command takes, added to a file of times.
timed() {
  local into=$1 t0 t1
  shift
  t0=$(now)
  "$@"
  t1=$(now)
  awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }' >>"$into"
}
ours() {
  QUENLITH_REGISTRY="$work/registry.reg" QT_QPA_PLATFORM=offscreen timeout 600 \
    "$build/app/quenlith" "$work/a" SYSDBA x 0001 2>/dev/null
}
isql() { isql-fb -q -user SYSDBA "$work/b/teravon.fdb" -i "$work/same-work.sql" >/dev/null; }
for run in $(seq 1 "$runs"); do
  cp "$work/seed.fdb" "$work/a/datos/0001/teravon.fdb"
  cp "$work/seed.fdb" "$work/b/teravon.fdb"
  # Each side goes first in every other run.
  if ((run % 2)); then
    timed "$work/ours.times" ours
    timed "$work/isql.times" isql
  else
    timed "$work/isql.times" isql
    timed "$work/ours.times" ours
  fi
done
best_ours=$(best <"$work/ours.times")
best_isql=$(best <"$work/isql.times")
left=$(isql-fb -q -user SYSDBA "$work/a/datos/0001/teravon.fdb" <<<"set heading off; select count(*) from AJUSTE_CIERRE where AJCI_FECINI = current_date;" | tr -d ' \n')

awk -v o="$best_ours" -v i="$best_isql" -v n="$rows" -v t="$today" -v r="$runs" -v left="$left" 'BEGIN {
  printf "%d adjustment rows, %d of them today (%s today after the run); best fifth of %d runs\n", n, t, left, r
  printf "unattended run: %.3f s; isql-fb, same SQL work: %.3f s\n", o, i
  printf "ours_seconds=%.6f\n", o
  printf "ratio=%.2f\n", o / i }'
