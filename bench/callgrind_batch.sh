#!/usr/bin/env bash
# Instructions a line of checkdigit-batch, and of the I/O floor, over a
# million random nine-digit lines, counted by callgrind, on each path of the
# library's that valgrind runs (it hides AVX-512, and has AVX2) and the
# machine has. Unlike a time, the count does not drift with the machine's
# speed, so it weighs a change to the line path: run it on the build with the
# change and on the one without.
#   callgrind_batch.sh [BENCH_BUILD_DIR]   (default build/bench)
set -euo pipefail
build=${1:-build/bench}
lines=1000000
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
awk -v n="$lines" 'BEGIN { srand(4242); for (i = 0; i < n; i++) printf "%09d\n", int(rand() * 1e9) }' \
  >"$scratch/plain.txt"
# The tool's status says whether every line was valid; it is no failure here.
count() {
  { valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" "$scratch/plain.txt" \
      2>&1 >/dev/null || true; } | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
floor=$(count "$build/bench/checkdigit_io_floor")
for path in portable avx2; do
  if [[ $path == avx2 ]] && ! grep -qw avx2 /proc/cpuinfo; then
    echo "path avx2 skipped: not on this machine"
    continue
  fi
  tool=$(CHECKDIGIT_PATH=$path count "$build/bin/checkdigit-batch")
  awk -v p="$path" -v t="$tool" -v f="$floor" -v n="$lines" 'BEGIN {
    printf "checkdigit-batch (%s) %6.1f instructions a line, the I/O floor %6.1f: %.2fx\n", p, t / n, f / n, t / f
  }'
done
