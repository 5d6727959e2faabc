#!/usr/bin/env bash
# The Debian packages of each workflow, as .ci/packages lists them:
#   packages.sh all     every package named, a line each
#   packages.sh table   the README's table of them
set -euo pipefail
list=$(dirname "$0")/packages
rows() {
  grep -v -e '^#' -e '^$' "$list"
}
# The names of a comma-separated list, each as code, joined by ", " and the
# last by LAST: "a,b,c" is `a`, `b` LAST `c`.
quoted() {
  local names last=$2 out=""
  IFS=, read -r -a names <<<"$1"
  for index in "${!names[@]}"; do
    if ((index == 0)); then
      out="\`${names[index]}\`"
    elif ((index == ${#names[@]} - 1)); then
      out+="$last\`${names[index]}\`"
    else
      out+=", \`${names[index]}\`"
    fi
  done
  echo "$out"
}
case ${1:-} in
  all)
    rows | cut -d'|' -f3 | tr ' ' '\n' | grep -v '^$' | sort -u
    ;;
  table)
    echo '| workflow | packages |'
    echo '|---|---|'
    rows | while IFS='|' read -r name as packages note; do
      needs=""
      if [[ -n $as ]]; then
        needs="as $(quoted "$as" " and ")"
      fi
      if [[ -n $packages ]]; then
        needs+="${needs:+, and }\`$packages\`"
      fi
      if [[ -n $note ]]; then
        needs+=" ($note)"
      fi
      echo "| $(quoted "$name" ", ") | $needs |"
    done
    ;;
  *)
    echo "usage: packages.sh all|table" >&2
    exit 3
    ;;
esac
