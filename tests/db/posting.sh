#!/usr/bin/env bash
# The stand-in posting procedures contado_rosquel and contado_rosquel_niif on
# the demo sales: what they return, the ledger lines they write, the marks,
# the adjustment factor, and the date range.
# shellcheck source=tests/db/lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh" "$1"

# What a posting call returns, one line per invoice.
returned() {
  printf "SELECT PREFIJO || '-' || NUMERO || ' ' || FECHA || ' ' || TOTAL || ' ' || FACTOR FROM %s('%s', '%s');\n" "$1" "$2" "$3"
}

# Per invoice of a ledger: debits, credits and number of lines.
ledger_sums() {
  cat <<SQL
SELECT '$1 ' || MOCO_PREFIJO || '-' || MOCO_NUMERO || ' debit ' || SUM(MOCO_DEBITO) || ' credit ' || SUM(MOCO_CREDITO) || ' lines ' || COUNT(*)
  FROM $1 GROUP BY MOCO_PREFIJO, MOCO_NUMERO ORDER BY MOCO_PREFIJO, MOCO_NUMERO;
SELECT '$1 lines ' || COUNT(*) FROM $1;
SQL
}

# The posted marks of every sale: normal book, then NIIF book.
marks() {
  echo "SELECT 'marks ' || VECO_PREFIJO || '-' || VECO_NUMERO || ' ' || VECO_CONTAB || VECO_CONTAB_NIIF FROM VENTA_CONTADO ORDER BY VECO_PREFIJO, VECO_NUMERO;"
}

db=$(new_company posting --demo)
T=$(today "$db") || abort "cannot read today's date"
Y=$(shift_date "$T" -1)
M=$(shift_date "$T" 1)

# A sale on each side of today, to see that the range bounds the posting.
sql "$db" <<SQL >/dev/null || abort "adding the sales of yesterday and tomorrow failed"
INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
  VALUES ('PV', 990, '$Y', 19, 1000, 190, 1190);
INSERT INTO VENTA_CONTADO (VECO_PREFIJO, VECO_NUMERO, VECO_FECHA, VECO_PORC, VECO_BASE, VECO_IVA, VECO_TOTAL)
  VALUES ('PV', 2001, '$M', 5, 2000, 100, 2100);
SQL

todays_sales="PV-1001 $T 45000.0000 1.0000
PV-1002 $T 84000.0000 1.0000
PV-1003 $T 139800.0000 1.0000
PV-1004 $T 297500.0000 1.0000
PV-1005 $T 14691.3579 1.0000"

# --- normal book -------------------------------------------------------------------

expect_lines "contado_rosquel, today: one row per sale of today" "$todays_sales" \
  "$(returned contado_rosquel "$T" "$T" | sql "$db")"

expect_lines "after contado_rosquel, today: balanced lines per invoice, sales of today marked in the normal book only" \
"MOVIMIENTO_CONTABLE PV-1001 debit 45000.0000 credit 45000.0000 lines 2
MOVIMIENTO_CONTABLE PV-1002 debit 84000.0000 credit 84000.0000 lines 3
MOVIMIENTO_CONTABLE PV-1003 debit 139800.0000 credit 139800.0000 lines 3
MOVIMIENTO_CONTABLE PV-1004 debit 297500.0000 credit 297500.0000 lines 3
MOVIMIENTO_CONTABLE PV-1005 debit 14691.3579 credit 14691.3579 lines 3
MOVIMIENTO_CONTABLE lines 14
MOVIMIENTO_CONTABLE_NIIF lines 0
marks PV-990 00
marks PV-1001 10
marks PV-1002 10
marks PV-1003 10
marks PV-1004 10
marks PV-1005 10
marks PV-2001 00" \
  "$( { ledger_sums MOVIMIENTO_CONTABLE; ledger_sums MOVIMIENTO_CONTABLE_NIIF; marks; } | sql "$db")"

expect_lines "contado_rosquel: the lines of one invoice (cash debit, income and VAT credit, on the sale's date)" \
"110505 $T 84000.0000 0.0000 Venta de contado PV-1002
413524 $T 0.0000 80000.0000 Venta de contado PV-1002
240801 $T 0.0000 4000.0000 Venta de contado PV-1002" \
  "$(sql "$db" <<SQL
SELECT MOCO_CUENTA || ' ' || MOCO_FECHA || ' ' || MOCO_DEBITO || ' ' || MOCO_CREDITO || ' ' || MOCO_DESCRIPCION
  FROM MOVIMIENTO_CONTABLE WHERE MOCO_PREFIJO = 'PV' AND MOCO_NUMERO = 1002 ORDER BY MOCO_ID;
SQL
)"

expect_lines "contado_rosquel, today, again: no row, no new line" "MOVIMIENTO_CONTABLE lines 14" \
  "$( { returned contado_rosquel "$T" "$T"; echo "SELECT 'MOVIMIENTO_CONTABLE lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE;"; } | sql "$db")"

# --- NIIF book, independent of the normal one ----------------------------------------

expect_lines "contado_rosquel_niif, today: the same sales, into the NIIF book" "$todays_sales" \
  "$(returned contado_rosquel_niif "$T" "$T" | sql "$db")"

expect_lines "after contado_rosquel_niif, today: NIIF lines balanced, normal book untouched, both marks set" \
"MOVIMIENTO_CONTABLE lines 14
MOVIMIENTO_CONTABLE_NIIF PV-1001 debit 45000.0000 credit 45000.0000 lines 2
MOVIMIENTO_CONTABLE_NIIF PV-1002 debit 84000.0000 credit 84000.0000 lines 3
MOVIMIENTO_CONTABLE_NIIF PV-1003 debit 139800.0000 credit 139800.0000 lines 3
MOVIMIENTO_CONTABLE_NIIF PV-1004 debit 297500.0000 credit 297500.0000 lines 3
MOVIMIENTO_CONTABLE_NIIF PV-1005 debit 14691.3579 credit 14691.3579 lines 3
MOVIMIENTO_CONTABLE_NIIF lines 14
marks PV-990 00
marks PV-1001 11
marks PV-1002 11
marks PV-1003 11
marks PV-1004 11
marks PV-1005 11
marks PV-2001 00" \
  "$( { echo "SELECT 'MOVIMIENTO_CONTABLE lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE;"; ledger_sums MOVIMIENTO_CONTABLE_NIIF; marks; } | sql "$db")"

expect_lines "contado_rosquel_niif, today, again: no row" "" \
  "$(returned contado_rosquel_niif "$T" "$T" | sql "$db")"

# --- the range ---------------------------------------------------------------------

expect_lines "contado_rosquel, yesterday to tomorrow: only the two sales not yet posted" \
"PV-990 $Y 1190.0000 1.0000
PV-2001 $M 2100.0000 1.0000" \
  "$(returned contado_rosquel "$Y" "$M" | sql "$db")"

fresh=$(new_company range --demo)
expect_lines "an inverted range, or null dates, post nothing" \
"MOVIMIENTO_CONTABLE lines 0
MOVIMIENTO_CONTABLE_NIIF lines 0
unposted sales 5" \
  "$(sql "$fresh" <<SQL
$(returned contado_rosquel "$M" "$Y")
$(returned contado_rosquel_niif "$M" "$Y")
SELECT PREFIJO FROM contado_rosquel(NULL, '$M');
SELECT PREFIJO FROM contado_rosquel('$Y', NULL);
SELECT 'MOVIMIENTO_CONTABLE lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE;
SELECT 'MOVIMIENTO_CONTABLE_NIIF lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE_NIIF;
SELECT 'unposted sales ' || COUNT(*) FROM VENTA_CONTADO WHERE VECO_CONTAB = 0 AND VECO_CONTAB_NIIF = 0;
SQL
)"

# The caller may read only the first row (the program reads one packet, a
# user may select FIRST 1): the whole range is posted all the same. Run as a
# user other than the owner, as the program may connect.
expect_lines "reading only the first row still posts every sale of the range" "PV-1001" \
  "$(sql "$fresh" CAJERO <<<"SELECT FIRST 1 PREFIJO || '-' || NUMERO FROM contado_rosquel('$T', '$T');")"
expect_lines "after reading only the first row" \
"MOVIMIENTO_CONTABLE lines 14
unposted sales in the normal book 0" \
  "$(sql "$fresh" <<SQL
SELECT 'MOVIMIENTO_CONTABLE lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE;
SELECT 'unposted sales in the normal book ' || COUNT(*) FROM VENTA_CONTADO WHERE VECO_CONTAB = 0;
SQL
)"

# --- adjustment factor ----------------------------------------------------------------

# AJUSTE_CIERRE rows: for today's start and rate 19 a factor of 0.85 (the
# amounts need rounding); for rate 5 a factor, but for another start date;
# for today's start and rate 16.5 a row without a factor.
factor=$(new_company factor --demo)
sql "$factor" <<SQL >/dev/null || abort "adding the adjustment rows failed"
INSERT INTO AJUSTE_CIERRE VALUES (0, '$T', '$T', 19, 0.85, NULL);
INSERT INTO AJUSTE_CIERRE VALUES (0, '$Y', '$T', 5, 0.5, NULL);
INSERT INTO AJUSTE_CIERRE VALUES (0, '$T', '$T', 16.5, NULL, NULL);
SQL

adjusted="PV-1001 $T 45000.0000 1.0000
PV-1002 $T 84000.0000 1.0000
PV-1003 $T 139800.0000 1.0000
PV-1004 $T 252875.0000 0.8500
PV-1005 $T 12487.6543 0.8500"

expect_lines "contado_rosquel with a factor for rate 19: only that rate's amounts change" "$adjusted" \
  "$(returned contado_rosquel "$T" "$T" | sql "$factor")"

# PV-1005: 12345.6789 and 2345.6790 times 0.85 are 10493.827065 and
# 1993.82715; rounded to 4 decimals, and the cash line their sum.
expect_lines "contado_rosquel with a factor: adjusted lines, rounded, still balanced" \
"110505 12487.6543 0.0000
413524 0.0000 10493.8271
240801 0.0000 1993.8272
MOVIMIENTO_CONTABLE PV-1001 debit 45000.0000 credit 45000.0000 lines 2
MOVIMIENTO_CONTABLE PV-1002 debit 84000.0000 credit 84000.0000 lines 3
MOVIMIENTO_CONTABLE PV-1003 debit 139800.0000 credit 139800.0000 lines 3
MOVIMIENTO_CONTABLE PV-1004 debit 252875.0000 credit 252875.0000 lines 3
MOVIMIENTO_CONTABLE PV-1005 debit 12487.6543 credit 12487.6543 lines 3
MOVIMIENTO_CONTABLE lines 14
sales unchanged 5" \
  "$(sql "$factor" <<SQL
SELECT MOCO_CUENTA || ' ' || MOCO_DEBITO || ' ' || MOCO_CREDITO
  FROM MOVIMIENTO_CONTABLE WHERE MOCO_PREFIJO = 'PV' AND MOCO_NUMERO = 1005 ORDER BY MOCO_ID;
$(ledger_sums MOVIMIENTO_CONTABLE)
SELECT 'sales unchanged ' || COUNT(*) FROM VENTA_CONTADO
 WHERE (VECO_NUMERO = 1004 AND VECO_TOTAL = 297500) OR (VECO_NUMERO = 1005 AND VECO_TOTAL = 14691.3579)
    OR VECO_NUMERO IN (1001, 1002, 1003);
SQL
)"

expect_lines "contado_rosquel_niif uses the same factors" "$adjusted" \
  "$(returned contado_rosquel_niif "$T" "$T" | sql "$factor")"

# A negative factor is refused, and nothing of the run is posted.
negative=$(new_company negative --demo)
err=$(sql_error "$negative" <<SQL
INSERT INTO AJUSTE_CIERRE VALUES (0, '$T', '$T', 19, -0.5, NULL);
COMMIT;
$(returned contado_rosquel "$T" "$T")
SQL
) || fail "contado_rosquel with a negative factor" "refused" "posted"
expect_contains "negative factor: message" "Factor de ajuste negativo" "$err"
expect_lines "negative factor: nothing posted" \
"MOVIMIENTO_CONTABLE lines 0
unposted sales 5" \
  "$(sql "$negative" <<SQL
SELECT 'MOVIMIENTO_CONTABLE lines ' || COUNT(*) FROM MOVIMIENTO_CONTABLE;
SELECT 'unposted sales ' || COUNT(*) FROM VENTA_CONTADO WHERE VECO_CONTAB = 0;
SQL
)"

finish
