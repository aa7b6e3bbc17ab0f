#!/usr/bin/env bash
# The whole unattended run (process start to exit) on an embedded company with
# 50 VAT rates, 50 rules per rate, 10,000 adjustment rows and 20,000 cash sales,
# next to isql-fb doing the same SQL work on a copy of the same database.
# Target: at most 1.5x. Usage: bench/bench_unattended_run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/teravon" "$work/a/datos/0001" "$work/b"
"$here/db/create-company" "$work/seed.fdb" >/dev/null
isql-fb -q -user SYSDBA "$work/seed.fdb" <<'SQL'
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
  while (i <= 10000) do begin
    insert into AJUSTE_CIERRE values (0, current_date - mod(:i, 200), current_date, mod(:i, 50) * 0.5, 0.8, null);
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
cp "$work/seed.fdb" "$work/a/datos/0001/teravon.fdb"
cp "$work/seed.fdb" "$work/b/teravon.fdb"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brusk\\TeravonERP2017]\r\n"Directorio"="%s"\r\n' "$work/teravon" > "$work/registry.reg"
printf '%s\r\n' "$work/a" > "$work/teravon/SERVIDORES.cfg"

now() { date +%s.%N; }
t0=$(now)
QUENLITH_REGISTRY="$work/registry.reg" QT_QPA_PLATFORM=offscreen timeout 600 \
  "$build/app/quenlith" "$work/a" SYSDBA x 0001 2>/dev/null
t1=$(now)

# The same SQL work for isql: the rates, one covering-rule query per rate, the
# day's rows replaced in one transaction, and the posting procedure.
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
t2=$(now)
isql-fb -q -user SYSDBA "$work/b/teravon.fdb" -i "$work/same-work.sql" >/dev/null
t3=$(now)

awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" 'BEGIN {
  printf "unattended run: %.3f s; isql-fb, same SQL work: %.3f s; ratio %.2f (target <= 1.50)\n", b - a, d - c, (b - a) / (d - c) }'
