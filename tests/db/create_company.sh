#!/usr/bin/env bash
# db/create-company: what it creates, what it refuses, and that a failure
# leaves nothing behind.
# shellcheck source=tests/db/lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh" "$1"

# Lists a folder's entries, hidden ones included, one per line.
listing() {
  ls -A -- "$1"
}

# --- creates a company database, with and without demo data -------------------

mkdir -p "$TMP/datos/01" "$TMP/datos/02" "$TMP/elsewhere"
plain="$TMP/datos/01/teravon.fdb"

out=$("$CREATE_COMPANY" "$plain" 2>&1)
rc=$?
expect_eq "plain: exit status" 0 "$rc"
expect_eq "plain: the one line printed" "Created company database $plain" "$out"
expect_eq "plain: the folder holds the database and nothing else" "teravon.fdb" "$(listing "$TMP/datos/01")"
# What the database holds, asked in one session (each session starts the
# embedded engine, which is most of this script's time).
expect_lines "plain: tables, posting procedures, data, dialect and character set" \
  "$(printf '%s\n' 'table: AJUSTE_CIERRE' 'table: AJUSTE_CIERRE_AUTO' 'table: TARIFA_IVA' \
      'both posting procedures can be selected from and post nothing: 0 0' \
      'no demo data: 0 0 0' 'dialect: 3' 'character set: UTF8')" \
  "$(sql "$plain" <<'SQL'
SELECT 'table: ' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
 WHERE RDB$RELATION_NAME IN ('AJUSTE_CIERRE', 'AJUSTE_CIERRE_AUTO', 'TARIFA_IVA')
 ORDER BY 1;
SELECT 'both posting procedures can be selected from and post nothing: '
    || (SELECT COUNT(*) FROM contado_rosquel('2024-01-01', '2024-12-31')) || ' '
    || (SELECT COUNT(*) FROM contado_rosquel_niif('2024-01-01', '2024-12-31')) FROM RDB$DATABASE;
SELECT 'no demo data: ' || (SELECT COUNT(*) FROM TARIFA_IVA) || ' ' || (SELECT COUNT(*) FROM AJUSTE_CIERRE_AUTO)
    || ' ' || (SELECT COUNT(*) FROM VENTA_CONTADO) FROM RDB$DATABASE;
SELECT 'dialect: ' || MON$SQL_DIALECT FROM MON$DATABASE;
SELECT 'character set: ' || TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE;
SQL
)"

# --demo before the path, a relative path, run from another folder.
out=$(cd "$TMP/elsewhere" && "$CREATE_COMPANY" --demo ../datos/02/teravon.fdb 2>&1)
rc=$?
demo="$TMP/datos/02/teravon.fdb"
expect_eq "demo: exit status" 0 "$rc"
expect_eq "demo: the one line printed names the absolute path" \
  "Created company database $demo (with demo data)" "$out"
expect_eq "demo: nothing created in the current folder" "" "$(listing "$TMP/elsewhere")"
expect_lines "demo: VAT rates, today's cash sales, adjustment rules" \
  "$(printf '%s\n' 'VAT rate: 0.0000' 'VAT rate: 5.0000' 'VAT rate: 16.5000' 'VAT rate: 19.0000' "today's unposted cash sales: 5" \
      'adjustment rules, each with an identifier of its own: 4 4')" \
  "$(sql "$demo" <<'SQL'
SELECT 'VAT rate: ' || TAIV_PORC FROM TARIFA_IVA ORDER BY TAIV_PORC;
SELECT 'today''s unposted cash sales: ' || COUNT(*) FROM VENTA_CONTADO
 WHERE VECO_FECHA = CURRENT_DATE AND VECO_CONTAB = 0 AND VECO_CONTAB_NIIF = 0;
SELECT 'adjustment rules, each with an identifier of its own: ' || COUNT(*) || ' ' || COUNT(DISTINCT AJCI_ID)
  FROM AJUSTE_CIERRE_AUTO WHERE AJCI_ID > 0;
SQL
)"

# A path that needs quoting in SQL: quote, semicolon and blank in folder and name.
odd_folder="$TMP/it's; odd"
mkdir -p "$odd_folder"
out=$("$CREATE_COMPANY" "$odd_folder/o'k; db.fdb" --demo 2>&1)
rc=$?
expect_eq "quoted path: exit status" 0 "$rc"
expect_eq "quoted path: the database is where it was asked for" "o'k; db.fdb" "$(listing "$odd_folder")"
expect_eq "quoted path: its demo data" "4" \
  "$(sql_value "$odd_folder/o'k; db.fdb" "SELECT COUNT(*) FROM TARIFA_IVA;")"

# --- character set ----------------------------------------------------------------

# The database's default set, which its text columns take; the demo data's
# text (written in UTF-8) is stored in it as the same characters.
mkdir -p "$TMP/datos/04" "$TMP/datos/05"
for case in "WIN1252|--charset WIN1252|4ED13139|datos/04" "ISO8859_1|--charset=iso8859_1|4ED13139|datos/05"; do
  IFS='|' read -r set option bytes folder <<<"$case"
  db="$TMP/$folder/teravon.fdb"
  # shellcheck disable=SC2086 # the option is one or two words
  out=$("$CREATE_COMPANY" $option "$db" --demo 2>&1)
  rc=$?
  expect_eq "$set: exit status" 0 "$rc"
  expect_eq "$set: the one line printed names the set" \
    "Created company database $db (with demo data) in character set $set" "$out"
  expect_lines "$set: the database's default set, the prefix column's, the demo rule's \"Ñ\" as one byte of the set" \
    "$(printf '%s\n' "default set: $set" "prefix column: $set" "$bytes")" \
    "$(sql "$db" <<'SQL'
SELECT 'default set: ' || TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE;
SELECT 'prefix column: ' || TRIM(C.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF
  JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
  JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID
 WHERE RF.RDB$RELATION_NAME = 'AJUSTE_CIERRE' AND RF.RDB$FIELD_NAME = 'AJCI_PREFNO';
SELECT CAST(AJCI_PREFNO AS VARCHAR(4) CHARACTER SET OCTETS) FROM AJUSTE_CIERRE_AUTO WHERE AJCI_FACTOR = 0.85;
SQL
)"
done

charset_refusals=(
  "unknown set|--charset FOO|CHARACTER SET FOO is not defined"
  "not a name|--charset UTF8;DROP|not a character set name"
  "no name|--charset|needs a character set name"
)
mkdir -p "$TMP/datos/06"
for case in "${charset_refusals[@]}"; do
  IFS='|' read -r label option needle <<<"$case"
  # shellcheck disable=SC2086
  out=$("$CREATE_COMPANY" "$TMP/datos/06/teravon.fdb" $option 2>&1)
  rc=$?
  expect_nonzero "$label: exit status" "$rc"
  expect_contains "$label: message" "$needle" "$out"
  expect_eq "$label: nothing left behind" "" "$(listing "$TMP/datos/06")"
done

# --- refusals ------------------------------------------------------------------

# Each case: a label, the path to create, a text the message must contain.
# The folder's listing, and every file's content, must be the same after.
printf 'keep me\n' > "$TMP/datos/01/notes.txt"
mkdir -p "$TMP/datos/03"
refusals=(
  "existing database|$plain|already exists"
  "existing other file|$TMP/datos/01/notes.txt|already exists"
  "existing folder|$TMP/datos/03|already exists"
  "missing folder|$TMP/datos/missing/teravon.fdb|does not exist"
  "missing folder, relative|datos/nowhere/teravon.fdb|does not exist"
)
for case in "${refusals[@]}"; do
  IFS='|' read -r label path needle <<<"$case"
  before=$(cd "$TMP" && find . -type f -exec md5sum {} + | sort; find . | sort)
  out=$(cd "$TMP" && "$CREATE_COMPANY" "$path" --demo 2>&1)
  rc=$?
  after=$(cd "$TMP" && find . -type f -exec md5sum {} + | sort; find . | sort)
  expect_nonzero "$label: exit status" "$rc"
  expect_contains "$label: message" "$needle" "$out"
  expect_contains "$label: message names the path" "${path%/teravon.fdb}" "$out"
  expect_eq "$label: no file created, changed or left behind" "$before" "$after"
done

# --- isql errors ---------------------------------------------------------------

# A stand-in isql-fb earlier in PATH runs the real one with a failing
# statement added to the session named by FAIL_IN: "create" (the session that
# creates the database, after the creation) or "build" (the schema session).
mkdir -p "$TMP/bin"
cat > "$TMP/bin/isql-fb" <<EOF
#!/usr/bin/env bash
session=create
for arg in "\$@"; do [[ \$arg == -user ]] && session=build; done
if [[ \$session == "\$FAIL_IN" ]]; then
  { cat; printf 'SELECT 1 FROM NO_SUCH_TABLE;\n'; } | "$ISQL" "\$@"
else
  exec "$ISQL" "\$@"
fi
EOF
chmod +x "$TMP/bin/isql-fb"
for session in create build; do
  mkdir -p "$TMP/failing-$session"
  out=$(FAIL_IN=$session PATH="$TMP/bin:$PATH" "$CREATE_COMPANY" "$TMP/failing-$session/teravon.fdb" --demo 2>&1)
  rc=$?
  expect_nonzero "isql error in the $session session: exit status" "$rc"
  expect_contains "isql error in the $session session: isql's message is shown" "NO_SUCH_TABLE" "$out"
  expect_contains "isql error in the $session session: the failure is named" "could not $session" "$out"
  expect_eq "isql error in the $session session: nothing left behind" "" "$(listing "$TMP/failing-$session")"
done

# --- command line ----------------------------------------------------------------

out=$("$CREATE_COMPANY" 2>&1); rc=$?
expect_nonzero "no path: exit status" "$rc"
expect_contains "no path: usage" "Usage:" "$out"

out=$("$CREATE_COMPANY" "$TMP/a.fdb" "$TMP/b.fdb" 2>&1); rc=$?
expect_nonzero "two paths: exit status" "$rc"
expect_contains "two paths: message" "only one database path" "$out"

out=$("$CREATE_COMPANY" "$TMP/a.fdb" --demo=yes 2>&1); rc=$?
expect_nonzero "unknown option: exit status" "$rc"
expect_contains "unknown option: message" "unknown option --demo=yes" "$out"
expect_eq "command-line errors create nothing" "" "$(ls -d "$TMP"/a.fdb "$TMP"/b.fdb 2>/dev/null)"

# host:path needs the server login from the environment; without it nothing
# is tried, and no part of a given login is shown.
out=$(ISC_PASSWORD=not-shown-anywhere "$CREATE_COMPANY" "localhost:$TMP/remote.fdb" 2>&1); rc=$?
expect_nonzero "server path without ISC_USER: exit status" "$rc"
expect_contains "server path without ISC_USER: message names the variables" "ISC_USER and ISC_PASSWORD" "$out"
expect_not_contains "server path without ISC_USER: password not shown" "not-shown-anywhere" "$out"
expect_eq "server path without ISC_USER: nothing created" "" "$(ls -d "$TMP/remote.fdb" 2>/dev/null)"

finish
