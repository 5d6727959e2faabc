#!/usr/bin/env bash
# Instructions a line of checkdigit-batch, and of the I/O floor, over a
# million random nine-digit lines and a million mixed ones (as the batch
# benchmark mixes them: half nine digits, a quarter nine digits between
# spaces with a CR LF end, a quarter malformed lines of 1 to 40 characters),
# counted by callgrind, on each kernel of the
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
awk -v n="$lines" 'BEGIN {
  srand(4242); characters = "0123456789 +-$xabcdefXYZ%&\t"
  for (i = 0; i < n; i++) {
    kind = int(rand() * 4)
    if (kind < 2) printf "%09d\n", int(rand() * 1e9)
    else if (kind == 2) printf "  %09d \r\n", int(rand() * 1e9)
    else {
      do size = 1 + int(rand() * 40); while (size == 9)
      line = ""
      for (j = 0; j < size; j++) line = line substr(characters, 1 + int(rand() * 27), 1)
      print line
    }
  }
}' >"$scratch/mixed.txt"
# The tool's status says whether every line was valid; it is no failure
# here, but a run that counted nothing is, and says why.
# count FILE PROGRAM...
count() {
  local file=$1 report
  shift
  report=$(valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" "$file" 2>&1 >/dev/null) || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$report" | grep . || { printf '%s\n' "$report" >&2; return 1; }
}
for kind in plain mixed; do
  file=$scratch/$kind.txt
  floor=$(count "$file" "$build/bench/checkdigit_io_floor")
  for kernel in portable avx2; do
    if [[ $kernel == avx2 ]] && ! grep -qw avx2 /proc/cpuinfo; then
      echo "kernel avx2 skipped: not on this machine"
      continue
    fi
    tool=$(CHECKDIGIT_KERNEL=$kernel count "$file" "$build/bin/checkdigit-batch")
    awk -v k="$kind" -v p="$kernel" -v t="$tool" -v f="$floor" -v n="$lines" 'BEGIN {
      printf "%-5s checkdigit-batch (%s) %6.1f instructions a line, the I/O floor %6.1f: %.2fx\n", k, p, t / n, f / n, t / f
    }'
  done
done
