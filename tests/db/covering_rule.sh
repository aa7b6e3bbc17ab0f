#!/usr/bin/env bash
# The covering-rule query that the unattended run sends, word for word, on the
# demo adjustment rules: its first row is the rule with the latest start
# among those whose period holds the date.
# shellcheck source=tests/db/lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh" "$1"

db=$(new_company rules --demo)
T=$(today "$db") || abort "cannot read today's date"
d() { shift_date "$T" "$1"; }

# Rules with a missing start or end date cover nothing.
sql "$db" <<SQL >/dev/null || abort "adding the rules without dates failed"
INSERT INTO AJUSTE_CIERRE_AUTO VALUES (0, NULL, '$(d 5)', 0, 0.7, 'NUL1');
INSERT INTO AJUSTE_CIERRE_AUTO VALUES (0, '$(d -5)', NULL, 0, 0.7, 'NUL2');
SQL

# The query as the program writes it for a date and a rate text.
covering_query() {
  printf "SELECT AJCI_ID FROM AJUSTE_CIERRE_AUTO WHERE AJCI_FECINI <= '%s' AND AJCI_FECFIN >= '%s' AND AJCI_PORC = %s ORDER BY AJCI_FECINI DESC;\n" "$1" "$1" "$2"
}

# Demo rules: 19 from -30 to +30 (NA19) and from -5 to +10 (NÑ19);
# 16.5 from -10 to +20 (NA16); 5 from -60 to -31 (NA05); none for 0.
# Each case: date|rate text|the rules' AJCI_PREFNO in the order returned.
cases=(
  "$T|19|NÑ19 NA19"
  "$T|16.5|NA16"
  "$T|5|"
  "$T|0|"
  "$(d -5)|19|NÑ19 NA19"
  "$(d 10)|19|NÑ19 NA19"
  "$(d 11)|19|NA19"
  "$(d -6)|19|NA19"
  "$(d -30)|19|NA19"
  "$(d -31)|19|"
  "$(d 30)|19|NA19"
  "$(d 31)|19|"
  "$(d -31)|5|NA05"
  "$(d -60)|5|NA05"
  "$(d -61)|5|"
)

# Identifier to prefix code of every rule.
declare -A prefno
while read -r id code; do
  prefno[$id]=$code
done < <(sql "$db" <<<"SELECT AJCI_ID || ' ' || AJCI_PREFNO FROM AJUSTE_CIERRE_AUTO;")
(( ${#prefno[@]} == 6 )) || abort "expected the 4 demo rules and 2 rules without dates, found ${#prefno[@]}"

# All cases in one session, as a user other than the owner; a marker line
# before each case's rows.
script=
for i in "${!cases[@]}"; do
  IFS='|' read -r date rate _ <<<"${cases[$i]}"
  script+="SELECT 'case $i' FROM RDB\$DATABASE;"$'\n'"$(covering_query "$date" "$rate")"$'\n'
done
out=$(sql "$db" CAJERO <<<"$script") || abort "the covering-rule queries failed"

declare -A got
current=
while read -r line; do
  if [[ $line == case\ * ]]; then
    current=${line#case }
    got[$current]=
  else
    got[$current]+="${got[$current]:+ }${prefno[$line]:-unknown id $line}"
  fi
done <<<"$out"

for i in "${!cases[@]}"; do
  IFS='|' read -r date rate expected <<<"${cases[$i]}"
  expect_eq "covering rules for rate $rate on $date, first the one to use" "$expected" "${got[$i]-no result}"
done

finish
