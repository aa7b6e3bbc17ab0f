#!/usr/bin/env bash
# AJUSTE_CIERRE, AJUSTE_CIERRE_AUTO and TARIFA_IVA: the columns the program
# relies on, identifiers for rows that arrive with 0 or null, and the errors
# the program recognises.
# shellcheck source=tests/db/lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh" "$1"

db=$(new_company adjustments)

# A query listing a table's columns in order, with type and nullability,
# then its primary key.
layout_query() {
  cat <<SQL
SELECT '$1 ' || TRIM(rf.RDB\$FIELD_NAME) || ' ' ||
       CASE
         WHEN f.RDB\$FIELD_TYPE = 8 AND f.RDB\$FIELD_SCALE = 0 THEN 'INTEGER'
         WHEN f.RDB\$FIELD_TYPE = 12 THEN 'DATE'
         WHEN f.RDB\$FIELD_TYPE IN (7, 8, 16) AND f.RDB\$FIELD_SUB_TYPE IN (1, 2)
           THEN 'NUMERIC(' || f.RDB\$FIELD_PRECISION || ',' || (-f.RDB\$FIELD_SCALE) || ')'
         WHEN f.RDB\$FIELD_TYPE = 37 THEN 'VARCHAR(' || f.RDB\$CHARACTER_LENGTH || ')'
         ELSE 'type ' || f.RDB\$FIELD_TYPE
       END ||
       CASE WHEN COALESCE(rf.RDB\$NULL_FLAG, f.RDB\$NULL_FLAG, 0) = 1 THEN ' NOT NULL' ELSE '' END
  FROM RDB\$RELATION_FIELDS rf
  JOIN RDB\$FIELDS f ON f.RDB\$FIELD_NAME = rf.RDB\$FIELD_SOURCE
 WHERE rf.RDB\$RELATION_NAME = '$1'
 ORDER BY rf.RDB\$FIELD_POSITION;
SELECT '$1 primary key ' || TRIM(s.RDB\$FIELD_NAME)
  FROM RDB\$RELATION_CONSTRAINTS c
  JOIN RDB\$INDEX_SEGMENTS s ON s.RDB\$INDEX_NAME = c.RDB\$INDEX_NAME
 WHERE c.RDB\$RELATION_NAME = '$1' AND c.RDB\$CONSTRAINT_TYPE = 'PRIMARY KEY'
 ORDER BY s.RDB\$FIELD_POSITION;
SQL
}

for table in AJUSTE_CIERRE AJUSTE_CIERRE_AUTO; do
  expect_lines "$table: exactly the six columns of the closing-adjustment row, of these types; key AJCI_ID" \
"$table AJCI_ID INTEGER NOT NULL
$table AJCI_FECINI DATE
$table AJCI_FECFIN DATE
$table AJCI_PORC NUMERIC(15,4)
$table AJCI_FACTOR NUMERIC(15,4)
$table AJCI_PREFNO VARCHAR(4)
$table primary key AJCI_ID" \
    "$(layout_query "$table" | sql "$db")"
done
expect_contains "TARIFA_IVA: the rate column, nullable" $'\nTARIFA_IVA TAIV_PORC NUMERIC(15,4)\n' \
  "$(layout_query TARIFA_IVA | sql "$db")"$'\n'

for table in AJUSTE_CIERRE AJUSTE_CIERRE_AUTO; do
  generator=GEN_${table}_ID

  # One transaction, as the program's apply sends it: three rows with 0, two
  # with null, one with an explicit id, then explicit ids just where the
  # generator goes next and one more row with 0. Rows are told apart by
  # AJCI_PREFNO.
  out=$(sql "$db" <<SQL
INSERT INTO $table VALUES (0, '2024-03-01', '2024-03-31', 19, 0.8, 'Z1');
INSERT INTO $table VALUES (0, '2024-03-01', '2024-03-31', 5, 0.8, 'Z2');
INSERT INTO $table VALUES (0, '2024-03-01', '2024-03-31', 0, 0.8, 'Z3');
INSERT INTO $table (AJCI_ID, AJCI_FECINI, AJCI_PORC, AJCI_PREFNO) VALUES (NULL, '2024-03-02', 19, 'N1');
INSERT INTO $table (AJCI_FECINI, AJCI_PORC, AJCI_PREFNO) VALUES ('2024-03-02', 5, 'N2');
INSERT INTO $table VALUES (500, '2024-03-03', '2024-03-31', 16.5, 0.75, 'E1');
INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (GEN_ID($generator, 0) + 1, 'E2');
INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (GEN_ID($generator, 0) + 2, 'E3');
INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (0, 'Z4');
SELECT 'rows ' || COUNT(*) || ', distinct ids ' || COUNT(DISTINCT AJCI_ID) FROM $table;
SELECT 'ids 0 or null: ' || COUNT(*) FROM $table WHERE AJCI_ID IS NULL OR AJCI_ID = 0;
SELECT 'explicit id of E1: ' || AJCI_ID FROM $table WHERE AJCI_PREFNO = 'E1';
SELECT 'Z1 kept: ' || AJCI_FECINI || ' ' || AJCI_FECFIN || ' ' || AJCI_PORC || ' ' || AJCI_FACTOR FROM $table WHERE AJCI_PREFNO = 'Z1';
SQL
  ) || fail "$table: one transaction with rows numbered 0, null and explicit" "stored" "refused"
  expect_lines "$table: rows with 0 or null in one transaction get distinct identifiers; explicit ones are kept" \
'rows 9, distinct ids 9
ids 0 or null: 0
explicit id of E1: 500
Z1 kept: 2024-03-01 2024-03-31 19.0000 0.8000' "$out"

  # A later transaction numbers on; a duplicate identifier is refused with
  # the text the program recognises, and its transaction stores nothing.
  sql "$db" <<<"INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (0, 'Z5');" >/dev/null ||
    fail "$table: a row with 0 in a later transaction" "stored" "refused"
  err=$(sql_error "$db" <<SQL
INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (0, 'R1');
INSERT INTO $table (AJCI_ID, AJCI_PREFNO) VALUES (500, 'R2');
SQL
  ) || fail "$table: a second row with identifier 500" "refused" "stored"
  expect_contains "$table: duplicate identifier message" "violation of PRIMARY or UNIQUE KEY constraint" "$err"

  # A user other than the database's owner, as the program may connect.
  sql "$db" CAJERO <<SQL >/dev/null || fail "$table: another user inserts, changes and deletes rows" "allowed" "refused"
INSERT INTO $table VALUES (0, '2024-04-01', '2024-04-30', 19, 0.9, 'U1');
UPDATE $table SET AJCI_FACTOR = 0.95 WHERE AJCI_PREFNO = 'U1';
DELETE FROM $table WHERE AJCI_PREFNO = 'Z2';
SQL

  expect_lines "$table: after the later transactions" \
'rows 10, distinct ids 10
Z5 numbered: 1
refused rows stored: 0
U1: 0.9500' \
    "$(sql "$db" <<SQL
SELECT 'rows ' || COUNT(*) || ', distinct ids ' || COUNT(DISTINCT AJCI_ID) FROM $table;
SELECT 'Z5 numbered: ' || COUNT(*) FROM $table WHERE AJCI_PREFNO = 'Z5' AND AJCI_ID > 0;
SELECT 'refused rows stored: ' || COUNT(*) FROM $table WHERE AJCI_PREFNO IN ('R1', 'R2');
SELECT 'U1: ' || AJCI_FACTOR FROM $table WHERE AJCI_PREFNO = 'U1' AND AJCI_ID > 0;
SQL
)"
done

# --- TARIFA_IVA ------------------------------------------------------------------

sql "$db" <<'SQL' >/dev/null || fail "TARIFA_IVA: rates including a null one" "stored" "refused"
INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('19', 'General', 19);
INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('19B', 'General bis', 19);
INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('16', 'Especial', 16.5);
INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_NOMBRE, TAIV_PORC) VALUES ('XX', 'Sin tarifa', NULL);
SQL
expect_lines "TARIFA_IVA: the program's rate query, run by another user" $'16.5000\n19.0000\n<null>' \
  "$(sql "$db" CAJERO <<<"SELECT DISTINCT TAIV_PORC FROM TARIFA_IVA;" | LC_ALL=C sort)"
sql_error "$db" <<<"INSERT INTO TARIFA_IVA (TAIV_CODIGO, TAIV_PORC) VALUES ('NEG', -1);" >/dev/null ||
  fail "TARIFA_IVA: a negative rate" "refused" "stored"

finish
