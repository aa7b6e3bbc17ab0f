# shellcheck shell=bash
# Shared helpers of the company-database tests. Source it with the project's
# source folder as its argument:
#
#   source "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh" "$1"
#
# It makes a temporary folder ($TMP) that is removed on exit, runs SQL through
# isql-fb on the embedded engine, and records failed checks; end each script
# with `finish`, which exits non-zero when any check failed.

set -uo pipefail

SOURCE_DIR=${1:?usage: $0 SOURCE_DIR}
SOURCE_DIR=$(cd -- "$SOURCE_DIR" && pwd -P) || exit 1
CREATE_COMPANY="$SOURCE_DIR/db/create-company"
ISQL=$(command -v isql-fb) || { echo "isql-fb not found" >&2; exit 1; }

# The embedded engine is used throughout; a server login in the environment
# must not change what the tests do.
unset ISC_USER ISC_PASSWORD ISC_ROLE

TMP=$(mktemp -d "${TMPDIR:-/tmp}/quenlith-db-test.XXXXXX") || exit 1
trap 'rm -rf -- "$TMP"' EXIT

FAILURES=0
CHECKS=0

# Stops the script: a precondition of the remaining checks did not hold.
abort() {
  printf 'ABORT: %s\n' "$*" >&2
  exit 1
}

# Records a failed check with what was expected and what came.
fail() {
  local what=$1 expected=$2 actual=$3
  FAILURES=$((FAILURES + 1))
  printf 'FAIL: %s\n  expected: %s\n  got:      %s\n' "$what" \
    "${expected//$'\n'/$'\n            '}" "${actual//$'\n'/$'\n            '}" >&2
}

expect_eq() {
  local what=$1 expected=$2 actual=$3
  CHECKS=$((CHECKS + 1))
  [[ $actual == "$expected" ]] || fail "$what" "$expected" "$actual"
}

# Compares blocks of lines (for example labelled result rows of one isql
# session); on a difference shows both blocks and the lines that differ.
expect_lines() {
  local what=$1 expected=$2 actual=$3
  CHECKS=$((CHECKS + 1))
  if [[ $actual != "$expected" ]]; then
    fail "$what" "$expected" "$actual"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | sed -n 's/^[<>]/  &/p' >&2
  fi
}

expect_contains() {
  local what=$1 needle=$2 haystack=$3
  CHECKS=$((CHECKS + 1))
  [[ $haystack == *"$needle"* ]] || fail "$what" "text containing [$needle]" "$haystack"
}

expect_not_contains() {
  local what=$1 needle=$2 haystack=$3
  CHECKS=$((CHECKS + 1))
  [[ $haystack != *"$needle"* ]] || fail "$what" "text without [$needle]" "$haystack"
}

expect_nonzero() {
  local what=$1 status=$2
  CHECKS=$((CHECKS + 1))
  (( status != 0 )) || fail "$what" "a non-zero exit status" "$status"
}

finish() {
  if (( FAILURES > 0 )); then
    printf '%s: %d of %d checks failed\n' "${0##*/}" "$FAILURES" "$CHECKS" >&2
    exit 1
  fi
  printf '%s: all %d checks passed\n' "${0##*/}" "$CHECKS"
  exit 0
}

# sql DB [USER] < statements
# Runs the statements (semicolon-terminated) in one transaction on the
# embedded engine as USER (default SYSDBA) and commits. Prints every result
# row on a line of its own, trimmed, with no headings and no empty lines;
# select one expression per row (concatenate with ||) to compare rows whole.
# On an error prints isql's message to standard error and fails.
sql() {
  local db=$1 user=${2:-SYSDBA} out rc
  out=$( { printf 'SET HEADING OFF;\n'; cat; printf '\nCOMMIT;\n'; } |
         "$ISQL" -q -bail -ch UTF8 -user "$user" "$db" 2>"$TMP/.sql-error")
  rc=$?
  if (( rc != 0 )) || [[ -s $TMP/.sql-error ]]; then
    cat -- "$TMP/.sql-error" >&2
    return 1
  fi
  [[ -n $out ]] || return 0
  printf '%s\n' "$out" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
}

# sql_value DB QUERY [USER]: the single value of a one-row, one-column query.
sql_value() {
  local db=$1 query=$2 user=${3:-SYSDBA} out
  out=$(printf '%s\n' "$query" | sql "$db" "$user") || return 1
  if [[ $out == *$'\n'* ]]; then
    printf 'expected one row from: %s\ngot:\n%s\n' "$query" "$out" >&2
    return 1
  fi
  printf '%s\n' "$out"
}

# sql_error DB [USER] < statements
# Runs statements that must fail; prints the error text. Fails when they ran.
sql_error() {
  local db=$1 user=${2:-SYSDBA} err
  if err=$(sql "$db" "$user" 2>&1 >/dev/null); then
    return 1
  fi
  printf '%s\n' "$err"
}

# new_company NAME [--demo]: a fresh company database $TMP/NAME.fdb made by
# create-company, and prints its path. Each kind (with or without demo data)
# is created once per script and copied after that (a database file with no
# attachment open is copied whole). Aborts the script when creating fails.
new_company() {
  local db="$TMP/$1.fdb" kind=plain out
  shift
  [[ ${1:-} == --demo ]] && kind=demo
  local template="$TMP/.template-$kind.fdb"
  if [[ ! -e $template ]]; then
    out=$("$CREATE_COMPANY" "$template" "$@" 2>&1) || abort "create-company $template $*: $out"
  fi
  [[ ! -e $db ]] || abort "$db exists already"
  cp -- "$template" "$db" || abort "cannot copy $template to $db"
  printf '%s\n' "$db"
}

# today DB: the database's current date, written YYYY-MM-DD.
today() {
  sql_value "$1" "SELECT CURRENT_DATE FROM RDB\$DATABASE;"
}

# shift_date YYYY-MM-DD DAYS: the date DAYS later (earlier when negative).
shift_date() {
  date -u -d "$1 $2 days" +%F
}
