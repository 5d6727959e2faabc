#!/usr/bin/env bash
# The extension under concurrent load, on a throw-away cluster: pgbench runs
# CLIENTS clients (16 unless told) for SECONDS (30) over transactions that
# make test numbers with checkdigit_generate and check every one of them
# against what checkdigit-batch made for the same kind, seed and index, and
# against checkdigit_is_valid and checkdigit_explain; a wrong answer fails
# its transaction (a count divided by zero, which no plan folds away). It prints pgbench's throughput and
# fails unless every transaction passed. A benchmark, not a timed test.
#   load.sh CHECKDIGIT_BATCH [CLIENTS] [SECONDS]
#   (the extension must be installed: the postgres workflow does)
set -euo pipefail
batch=$1 clients=${2:-16} seconds=${3:-30}
bindir=$(pg_config --bindir)
# shellcheck source=cluster.sh
. "$(dirname "$0")/cluster.sh"
start_cluster "$bindir"
psql=("$bindir/psql" -X -q -v ON_ERROR_STOP=1 -d postgres)

"${psql[@]}" -c "CREATE EXTENSION checkdigit" \
  -c "CREATE TABLE expected (kind text, seed bigint, index bigint, number text, PRIMARY KEY (kind, seed, index))"
# What the batch tool makes, as hexadecimal, since a malformed number may
# hold any printable character.
for kind in valid invalid malformed; do
  for seed in 0 1 2 3 4 5 6 7 8 9; do
    "$batch" --generate=100 --kind="$kind" --seed="$seed" |
      od -An -v -tx1 -w1 |
      awk -v kind="$kind" -v seed="$seed" '
        $1 == "0a" { printf "%s\t%d\t%d\t%s\n", kind, seed, count++, hex; hex = ""; next }
        { hex = hex $1 }'
  done
done | "${psql[@]}" -c "CREATE TEMP TABLE hex (kind text, seed bigint, index bigint, number text)" \
  -c "COPY hex FROM STDIN" \
  -c "INSERT INTO expected SELECT kind, seed, index, convert_from(decode(number, 'hex'), 'SQL_ASCII') FROM hex"

cat >"$cluster_dir/load.sql" <<'SQL'
\set seed random(0, 9)
\set kind random(1, 3)
SELECT CASE WHEN count(*) = 100 THEN 0 ELSE count(*) / 0 END
  FROM checkdigit_generate(100, (ARRAY['valid', 'invalid', 'malformed'])[:kind], :seed)
       WITH ORDINALITY AS made(number, place)
  JOIN expected USING (number)
  WHERE expected.kind = (ARRAY['valid', 'invalid', 'malformed'])[:kind] AND expected.seed = :seed
    AND expected.index = made.place - 1
    AND checkdigit_is_valid(number) = (:kind = 1)
    AND checkdigit_explain(number)->>'result' = expected.kind;
SQL
chmod a+r "$cluster_dir/load.sql"
echo "pgbench: $clients clients for $seconds s, 100 test numbers made and checked a transaction"
"$bindir/pgbench" -n -c "$clients" -j 2 -T "$seconds" -f "$cluster_dir/load.sql" postgres |
  tee "$cluster_dir/pgbench.log" | grep -E 'transactions|failed|tps|aborted'
grep -q 'number of failed transactions: 0 ' "$cluster_dir/pgbench.log"
! grep -q 'aborted' "$cluster_dir/pgbench.log"
