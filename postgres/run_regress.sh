#!/usr/bin/env bash
# The extension's regression suite: installs the built extension, starts a
# throw-away cluster and runs pg_regress over sql/ against expected/, once in
# a SQL_ASCII database (every byte of a case as it is) and once in a UTF8 one;
# then the examples of the extension's README, as written, and its PGXS
# installcheck.
#   run_regress.sh BUILD_DIR SOURCE_DIR PG_BINDIR PG_REGRESS WRITE_ARGUMENT_CASES
set -euo pipefail
build=$1 source=$2 bindir=$3 regress=$4 write_cases=$5
# shellcheck source=cluster.sh
. "$source/cluster.sh"
# shellcheck source=../testkit/page.sh
. "$source/../testkit/page.sh"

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
# The README's installcheck, as it shows it, from a copy of the tree: the
# host and port it sets are the reader's server's, and here this cluster's.
installcheck=$(page_commands "$source/README.md" "PGHOST=" | sed 's/^PGHOST=[^ ]* PGPORT=[^ ]* //')
if [[ $installcheck != "PGUSER=postgres make -C postgres USE_PGXS=1 installcheck"* ]]; then
  echo "README.md shows no installcheck of the form this test knows: $installcheck" >&2
  exit 1
fi
page_tree "$cluster_dir/tree"
(cd "$cluster_dir/tree" && bash -euo pipefail -c "$installcheck") >"$cluster_dir/installcheck.log" 2>&1 ||
  { cat "$cluster_dir/installcheck.log" "$cluster_dir"/tree/postgres/regression.diffs 2>/dev/null; status=1; }
exit "$status"
