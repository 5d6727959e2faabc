#!/usr/bin/env bash
# `npm test`: builds the package into dist/ and runs every test of tests/ on
# it. The tests hold the package against two native programs of the project,
# the shared case table's writer and checkdigit-batch; the CMake workflow
# names its own builds of them (CHECKDIGIT_CASES, CHECKDIGIT_BATCH), and
# without those they are built here, into .native/, with the system's C++
# compiler.
set -euo pipefail
# A build that fails inside $(...) stops the run too.
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")/.." && pwd)
project=$(dirname "$here")
cd "$here"
bash build.sh dist
native=$here/.native
build() {
  local program=$1
  shift
  mkdir -p "$native"
  c++ -std=c++20 -O2 -I "$project/numtext/include" -I "$project/checkdigit/include" \
    -I "$project/testkit" -I "$project/lines" -I "$project/output" -I "$project/batch" \
    -o "$native/$program" "$@"
  echo "$native/$program"
}
if [ -z "${CHECKDIGIT_CASES:-}" ]; then
  CHECKDIGIT_CASES=$(build write_cases "$project/testkit/write_cases.cpp")
  export CHECKDIGIT_CASES
fi
if [ -z "${CHECKDIGIT_BATCH:-}" ]; then
  CHECKDIGIT_BATCH=$(build checkdigit-batch "$project"/batch/*.cpp "$project/lines/reader.cpp" "$project"/output/*.cpp \
    "$project"/checkdigit/src/*.cpp)
  export CHECKDIGIT_BATCH
fi
# The suites by name: tests/page holds a page of a user's, no test.
NINECHECK_DIST=dist exec node --test tests/*.test.mjs
