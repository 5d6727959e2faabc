#!/usr/bin/env bash
# The extension's regression suite: installs the built extension, starts a
# throw-away cluster and runs pg_regress over sql/ against expected/.
#   run_regress.sh BUILD_DIR SOURCE_DIR PG_BINDIR PG_REGRESS WRITE_ARGUMENT_CASES
set -euo pipefail
build=$1 source=$2 bindir=$3 regress=$4 write_cases=$5
. "$source/cluster.sh"

cmake --install "$build" --component postgres >/dev/null
start_cluster "$bindir"
chmod a+rx "$cluster_dir"
"$write_cases" >"$cluster_dir/cases.txt"
chmod a+r "$cluster_dir/cases.txt"
export CHECKDIGIT_CASES=$cluster_dir/cases.txt
mkdir "$cluster_dir/results" && chmod a+rwx "$cluster_dir/results"
status=0
as_server env PGHOST="$PGHOST" PGPORT="$PGPORT" CHECKDIGIT_CASES="$CHECKDIGIT_CASES" \
  "$regress" --bindir="$bindir" --inputdir="$source" --outputdir="$cluster_dir/results" \
  --dbname=checkdigit_regression --user=postgres checkdigit || status=$?
if [ "$status" != 0 ] && [ -f "$cluster_dir/results/regression.diffs" ]; then
  cat "$cluster_dir/results/regression.diffs"
  # What this run printed, for a look or to take as the new expected output.
  cp "$cluster_dir/results/results/checkdigit.out" "$build/postgres-results.out" 2>/dev/null || true
fi
exit "$status"
