#!/usr/bin/env bash
# A run of the mutation driver ended by SIGTERM once it has tried its first
# mutant leaves the checkout's FILE as it was, and the copy the build
# compiles put back as FILE is.
#   killed_mutation_run.sh PYTHON BUILD_DIR FILE COPY TARGETS TESTS
set -euo pipefail
python=$1 build=$2 file=$3 copy=$4 targets=$5 tests=$6
driver=$(dirname "$(realpath "$0")")/../tools/mutate_glue.py
before=$(sha256sum <"$file")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$python" "$driver" "$build" "$scratch/report.json" "$file" "$copy" "$targets" "$tests" >"$scratch/log" 2>&1 &
run=$!
# The driver tells each mutant's outcome as it has it.
for _ in $(seq 1200); do
  grep -qE ': (killed|survived|unviable|timed out)$' "$scratch/log" && break
  kill -0 "$run" 2>/dev/null || { cat "$scratch/log" >&2; echo "the driver ended before its first mutant" >&2; exit 1; }
  sleep 0.5
done
kill -TERM "$run"
wait "$run" || true
[[ $(sha256sum <"$file") == "$before" ]] || { echo "$file was changed by the killed run" >&2; exit 1; }
cmp -s "$file" "$copy" || { echo "$copy holds a mutant after the killed run" >&2; exit 1; }
echo "killed after: $(grep -cE ': (killed|survived|unviable|timed out)$' "$scratch/log") mutant(s); $file as it was"
