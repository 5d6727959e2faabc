#!/usr/bin/env bash
# Filling a table with test numbers, in one run on a throw-away cluster: a
# million rows inserted by checkdigit_generate against the same count of
# nine-digit rows from generate_series formatted with to_char, each into an
# empty table, in interleaved rounds; medians are shown.
#   bench_generate.sh [ROWS]   (the extension must be installed: the postgres workflow does)
set -euo pipefail
rows=${1:-1000000}
bindir=$(pg_config --bindir)
# shellcheck source=cluster.sh
. "$(dirname "$0")/cluster.sh"
start_cluster "$bindir"
psql=("$bindir/psql" -X -q -v ON_ERROR_STOP=1 -d postgres)
"${psql[@]}" -c "CREATE EXTENSION checkdigit" -c "CREATE TABLE t (number text)"

time_ms() {
  "${psql[@]}" -c "TRUNCATE t" -c '\timing on' -c "INSERT INTO t $1" |
    sed -n 's/^Time: \([0-9.]*\) ms.*/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
: >"$cluster_dir/series"
: >"$cluster_dir/generate"
for _ in 1 2 3 4 5; do
  time_ms "SELECT to_char(i, 'FM000000000') FROM generate_series(1, $rows) AS i" >>"$cluster_dir/series"
  time_ms "SELECT checkdigit_generate($rows)" >>"$cluster_dir/generate"
done
series=$(median <"$cluster_dir/series")
generate=$(median <"$cluster_dir/generate")
awk -v rows="$rows" -v s="$series" -v g="$generate" 'BEGIN {
  printf "%d rows inserted, medians of 5 interleaved runs\n", rows
  printf "%-44s %8.1f ms\n", "generate_series formatted with to_char", s
  printf "%-44s %8.1f ms  %5.2fx\n", "checkdigit_generate", g, g / s
}'
