#!/usr/bin/env bash
# Mutation testing of the package and of its validator tag: gremlins, pinned
# and installed from the module proxy into TOOLS_DIR, changes one operator of
# a module's Go at a time, in a copy of the module, and runs its tests
# (CHECKDIGIT_CASES names the case table's writer). A copy lies outside the
# project's tree, so its tests find the tree by CHECKDIGIT_SOURCE_DIR, and the
# tag's module takes the package from this folder by a go.mod of the run's
# own (OUTPUT_DIR/validatortag.mod). codes.go is left out: it holds only
# checks that the compiler makes, which no test can run. Each module's report
# is OUTPUT_DIR/package.json and OUTPUT_DIR/validatortag.json, which
# tools/mutants.py reads.
#   mutants.sh TOOLS_DIR OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$1 out=$2
version=v0.6.0
if [ ! -x "$tools/bin/gremlins" ] || [ "$(cat "$tools/gremlins.version" 2>/dev/null)" != "$version" ]; then
  GOBIN=$tools/bin go install "github.com/go-gremlins/gremlins/cmd/gremlins@$version"
  echo "$version" > "$tools/gremlins.version"
fi
export CHECKDIGIT_SOURCE_DIR
CHECKDIGIT_SOURCE_DIR=$(dirname "$here")
# Each mutant builds its copy again, the C++ it carries too: the timeout is
# many times the tests' own.
unleash() {
  "$tools/bin/gremlins" unleash --workers 8 --timeout-coefficient 1000 "$@" .
}
mkdir -p "$out"
(cd "$here" && unleash --output "$out/package.json" -E '^codes\.go$' -E '^bench/' -E '^mkproxy/' -E '^validatortag/')
sed "s|^replace example.org/ninecheck => \.\./\$|replace example.org/ninecheck => $here|" \
  "$here/validatortag/go.mod" > "$out/validatortag.mod"
cp "$here/validatortag/go.sum" "$out/validatortag.sum"
(cd "$here/validatortag" && GOFLAGS="-modfile=$out/validatortag.mod" unleash --output "$out/validatortag.json")
