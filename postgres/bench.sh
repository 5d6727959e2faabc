#!/usr/bin/env bash
# The extension's cost over ten million rows of nine-digit text, serial, in
# one run on a throw-away cluster: count(*) with no predicate (the scan
# floor), with number IS NOT NULL (the bare test of a value, no call), with
# length(number) = 9 (a built-in C function: the cost of calling any function
# per row), with checkdigit_is_valid, and with the rule written in plain SQL.
# The queries run in interleaved rounds; medians are shown.
#   bench.sh [ROWS]   (the extension must be installed: the postgres workflow does)
set -euo pipefail
rows=${1:-10000000}
bindir=$(pg_config --bindir)
# shellcheck source=cluster.sh
. "$(dirname "$0")/cluster.sh"
start_cluster "$bindir"
psql=("$bindir/psql" -X -q -v ON_ERROR_STOP=1 -d postgres)

"${psql[@]}" <<SQL
CREATE EXTENSION checkdigit;
-- What a user would write without the extension: the closed form of the
-- rule for nine decimal digits, the shifted block included.
CREATE FUNCTION sql_term(digit integer, place integer) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN CASE WHEN ((digit + 9 - place) % 10) = 0 THEN 0
              ELSE 1 + (((digit + 9 - place) % 10) * (1 << (9 - place)) - 1) % 9 END;
CREATE FUNCTION sql_check_digit(n text) RETURNS integer
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN (10 - (sql_term(substr(n, 1, 1)::int, 1) + sql_term(substr(n, 2, 1)::int, 2)
              + sql_term(substr(n, 3, 1)::int, 3) + sql_term(substr(n, 4, 1)::int, 4)
              + sql_term(substr(n, 5, 1)::int, 5) + sql_term(substr(n, 6, 1)::int, 6)
              + sql_term(substr(n, 7, 1)::int, 7) + sql_term(substr(n, 8, 1)::int, 8))
              % 10) % 10;
CREATE FUNCTION sql_is_valid(n text) RETURNS boolean
  LANGUAGE sql IMMUTABLE PARALLEL SAFE
  RETURN n ~ '^[0-9]{9}\$'
     AND (substr(n, 9, 1)::int = sql_check_digit(n)
          OR (n BETWEEN '900000005' AND '905180008'
              AND substr(n, 9, 1)::int = (sql_check_digit(n) + 1) % 10));
CREATE TABLE numbers AS
  SELECT lpad(((i * 2654435761) % 1000000000)::text, 9, '0') AS number
  FROM generate_series(1::bigint, $rows) AS i;
VACUUM ANALYZE numbers;
SQL

# The same answers first, then the times.
"${psql[@]}" -At -c "SELECT count(*) FILTER (WHERE checkdigit_is_valid(number) <> sql_is_valid(number)) FROM numbers" |
  grep -qx 0 || { echo "the plain SQL rule disagrees with the extension" >&2; exit 1; }

time_ms() {
  "${psql[@]}" -c "SET max_parallel_workers_per_gather = 0" -c '\timing on' \
    -c "SELECT count(*) FROM numbers $1" | sed -n 's/^Time: \([0-9.]*\) ms.*/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Rounds of all five in turn, so that a machine that speeds up or slows
# down weighs on each alike; the plain SQL rule, by far the slowest, runs in
# the first three rounds only.
for timing in floor notnull builtin extension plain; do
  : >"$cluster_dir/$timing"
done
for round in 1 2 3 4 5 6 7; do
  time_ms "" >>"$cluster_dir/floor"
  time_ms "WHERE number IS NOT NULL" >>"$cluster_dir/notnull"
  time_ms "WHERE length(number) = 9" >>"$cluster_dir/builtin"
  time_ms "WHERE checkdigit_is_valid(number)" >>"$cluster_dir/extension"
  if [ "$round" -le 3 ]; then
    time_ms "WHERE sql_is_valid(number)" >>"$cluster_dir/plain"
  fi
done
floor=$(median <"$cluster_dir/floor")
notnull=$(median <"$cluster_dir/notnull")
builtin=$(median <"$cluster_dir/builtin")
extension=$(median <"$cluster_dir/extension")
plain=$(median <"$cluster_dir/plain")
awk -v rows="$rows" -v f="$floor" -v n="$notnull" -v b="$builtin" -v e="$extension" -v p="$plain" 'BEGIN {
  printf "%d rows, no parallel workers, medians of interleaved runs (7, plain SQL 3)\n", rows
  printf "%-34s %9.1f ms\n", "count(*), the scan floor", f
  printf "%-34s %9.1f ms  %5.2fx the floor\n", "number IS NOT NULL", n, n / f
  printf "%-34s %9.1f ms  %5.2fx the floor\n", "length(number) = 9", b, b / f
  printf "%-34s %9.1f ms  %5.2fx the floor\n", "checkdigit_is_valid(number)", e, e / f
  printf "%-34s %9.1f ms  %5.2fx the floor\n", "the rule in plain SQL", p, p / f
  printf "checkdigit_is_valid costs %.3f of the plain SQL rule beyond the floor\n", (e - f) / (p - f)
}'
