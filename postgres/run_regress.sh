#!/usr/bin/env bash
# The extension's regression suite: installs the built extension, starts a
# throw-away cluster and runs pg_regress over sql/ against expected/, once in
# a SQL_ASCII database (every byte of a case as it is) and once in a UTF8 one;
# then the examples of the extension's README, as written.
#   run_regress.sh BUILD_DIR SOURCE_DIR PG_BINDIR PG_REGRESS WRITE_ARGUMENT_CASES
set -euo pipefail
build=$1 source=$2 bindir=$3 regress=$4 write_cases=$5
# shellcheck source=cluster.sh
. "$source/cluster.sh"

cmake --install "$build" --component postgres >/dev/null
start_cluster "$bindir"
chmod a+rx "$cluster_dir"
"$write_cases" >"$cluster_dir/cases.txt"
chmod a+r "$cluster_dir/cases.txt"
export CHECKDIGIT_CASES=$cluster_dir/cases.txt
cp "$source/../testkit/sql_functions.txt" "$cluster_dir/functions.txt"
chmod a+r "$cluster_dir/functions.txt"
export CHECKDIGIT_FUNCTIONS=$cluster_dir/functions.txt
status=0
for encoding in SQL_ASCII UTF8; do
  results=$cluster_dir/results-$encoding
  mkdir "$results" && chmod a+rwx "$results"
  as_server env PGHOST="$PGHOST" PGPORT="$PGPORT" CHECKDIGIT_CASES="$CHECKDIGIT_CASES" \
    CHECKDIGIT_FUNCTIONS="$CHECKDIGIT_FUNCTIONS" \
    "$regress" --bindir="$bindir" --inputdir="$source" --outputdir="$results" \
    --encoding="$encoding" --dbname="checkdigit_$encoding" --user=postgres \
    checkdigit upgrade || status=$?
  if [ -f "$results/regression.diffs" ]; then
    cat "$results/regression.diffs"
    # What this run printed, for a look or to take as the new expected output.
    cp "$results"/results/*.out "$build/" 2>/dev/null || true
  fi
done
# The README names every function of the extension.
for function in $(grep -v '^#' "$CHECKDIGIT_FUNCTIONS") checkdigit_compute checkdigit_number_in_compact_form; do
  grep -q "\`$function(" "$source/README.md" || { echo "README.md does not list $function" >&2; status=1; }
done
# The README's examples, as written, in a database of their own.
"$bindir/createdb" readme
python3 "$source/../testkit/readme_examples.py" "$source/README.md" \
  "$bindir/psql" -X -q -At -d readme -c || status=$?
exit "$status"
