#!/usr/bin/env bash
# The package's checks, as the go workflow runs them: the C interface it
# carries is the project's as it is; go vet, gofmt and go test (its
# examples, and the shared case table from CHECKDIGIT_CASES) of the package
# and of its go-playground/validator tag, whose module and the tool that
# lays out a proxy get what they require from the module proxy, pinned by
# their go.sum; then the package as a user gets it, by the page's own
# commands: laid out as a module proxy serves it and got at its latest
# version through GOPROXY=file://, built, vetted and vendored, the page's two
# programs run as a user's, each printing what its "// Output:" lines say,
# a build without cgo, which must say that it needs cgo, and the first
# program again with the package got by path from a checkout beside it.
# With NINECHECK_GO_COVERPROFILE, the package's tests write the statements
# they ran there.
#   run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../testkit/page.sh
source "$here/../testkit/page.sh"
project=$(dirname "$here")
version=v$(python3 "$project/tools/project_version.py")
scratch=$(mktemp -d)
# The module cache of the user's module is its own, so that a copy of this
# version from an earlier run is never taken; go makes it read-only.
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT

python3 "$project/tools/amalgamate.py" "$scratch/staged"
for file in checkdigit.h checkdigit.cpp; do
  cmp -s "$scratch/staged/$file" "$here/$file" ||
    { echo "go/$file is not the project's C interface as it is: write it again with python3 tools/amalgamate.py go" >&2; exit 1; }
done

unformatted=$(cd "$here" && gofmt -l .)
[ -z "$unformatted" ] || { echo "not as gofmt lays it out: $unformatted" >&2; exit 1; }
(cd "$here" && GOPROXY=off GOFLAGS=-mod=mod go vet ./... &&
  GOPROXY=off GOFLAGS=-mod=mod go test -count=1 \
    ${NINECHECK_GO_COVERPROFILE:+"-coverprofile=$NINECHECK_GO_COVERPROFILE"} .)
# With NINECHECK_GO_TEST_BINARY, the tests again as that program, its C++
# compiled by clang for llvm-cov: each run writes its counts beside
# LLVM_PROFILE_FILE's, as it runs, since a Go program ends without C's exit.
# Its counters are atomic, as every other program's: the copy's functions
# have the library's names, so their counts add to the library's, and an
# increment lost between goroutines would wipe out a branch another test
# takes once.
if [ -n "${NINECHECK_GO_TEST_BINARY:-}" ]; then
  instrumented="-O2 -fprofile-instr-generate -fcoverage-mapping -fprofile-update=atomic -mllvm -runtime-counter-relocation"
  (cd "$here" && CC=clang CXX=clang++ CGO_CFLAGS="$instrumented" CGO_CXXFLAGS="$instrumented" \
    CGO_LDFLAGS=-fprofile-instr-generate GOPROXY=off GOFLAGS=-mod=mod go test -c -o "$NINECHECK_GO_TEST_BINARY" . &&
    LLVM_PROFILE_FILE="${LLVM_PROFILE_FILE%/*}/go-%c%p.profraw" "$NINECHECK_GO_TEST_BINARY" -test.count=1 >/dev/null)
fi
(cd "$here/validatortag" && go vet ./... && go test -count=1 ./...)

# The package and its tag as a proxy serves them.
(cd "$here/mkproxy" && go run . "$here" "$version" "$scratch/proxy" &&
  go run . "$here/validatortag" "$version" "$scratch/proxy")

# The `n`th program of the page in a new module of a user's, in the folder
# `user` beside a checkout of the project named checkdigit, that gets what
# it imports by the page's sh block that starts with `start`, held to its
# "// Output:" lines.
program() {
  local n=$1 user=$scratch/$2 start=$3 told expected
  mkdir "$user"
  page_block "$here/README.md" go "$n" >"$user/main.go"
  cd "$user"
  go mod init user >/dev/null 2>&1
  page_run "$here/README.md" "$start" >"$user.log" 2>&1 || { cat "$user.log" >&2; exit 1; }
  go vet .
  told=$(go run .)
  expected=$(sed -n '/\/\/ Output:/,/^}/p' main.go | sed '1d;$d' | sed 's|^\t// ||')
  [ "$told" = "$expected" ] ||
    { printf 'the page'"'"'s program %s said:\n%s\nand its page says:\n%s\n' "$n" "$told" "$expected" >&2; exit 1; }
}
(
  # The page's go env -w writes into GOENV's file, here the test's own.
  export GOMODCACHE=$scratch/modcache GOFLAGS=-mod=mod GOENV=$scratch/goenv
  # The package from the file proxy alone, the rest from the module proxy.
  export GOPROXY=file://$scratch/proxy,https://proxy.golang.org
  program 1 by-version $'go env -w GONOSUMDB=example.org/ninecheck\ngo get example.org/ninecheck@'
  [ "$(go env GONOSUMDB)" = example.org/ninecheck ] || { echo "the page's go env -w was not run" >&2; exit 1; }
  # The package's own tests as a user's `go test all` runs them, from the
  # module cache and away from the project's programs: what needs the case
  # table says it is skipped, and the rest passes.
  env -u CHECKDIGIT_CASES go test -count=1 -v example.org/ninecheck >"$scratch/dependency.log" 2>&1 ||
    { cat "$scratch/dependency.log" >&2; exit 1; }
  grep -q -- '--- SKIP: TestEveryCaseIsAnsweredAsTheLibraryDoes' "$scratch/dependency.log" ||
    { echo "the package's tests did not say what they skipped" >&2; cat "$scratch/dependency.log" >&2; exit 1; }
  # The page's go doc commands, in the user's module.
  # shellcheck disable=SC2016
  grep -o '`go doc [^`]*`' "$here/README.md" | tr -d '`' | {
    shown=0
    while read -r command; do
      doc=$(bash -c "$command")
      grep -q '^func ' <<<"$doc" || { echo "the page's $command shows no call" >&2; exit 1; }
      shown=$((shown + 1))
    done
    [ "$shown" -ge 2 ] || { echo "the page names fewer go doc commands than it did" >&2; exit 1; }
  }
  # Vendored, as a user who builds without the network takes it.
  go mod vendor
  GOFLAGS=-mod=vendor go build -o /dev/null .
  rm -rf vendor
  # Without cgo, the build says what it needs.
  if CGO_ENABLED=0 go build -o /dev/null . 2>"$scratch/nocgo.txt"; then
    echo "the package built without cgo" >&2
    exit 1
  fi
  grep -q needs_cgo_and_a_cpp20_compiler "$scratch/nocgo.txt" ||
    { cat "$scratch/nocgo.txt" >&2; exit 1; }
  program 2 tag $'go env -w GONOSUMDB=example.org/ninecheck\ngo get example.org/ninecheck/validatortag@'
  # By path, from the checkout beside the user's module: the package with
  # no proxy asked, and the tag with both modules replaced.
  ln -s "$project" "$scratch/checkdigit"
  program 2 tag-by-path $'go mod edit -replace=example.org/ninecheck=../checkdigit/go\ngo mod edit -replace=example.org/ninecheck/validatortag='
  program 1 by-path $'go mod edit -replace=example.org/ninecheck=../checkdigit/go\nGOPROXY=off go get'
  grep -q "^require example.org/ninecheck v0.0.0-00010101000000-000000000000" go.mod ||
    { echo "the module by path is not required as the page says" >&2; exit 1; }
)
echo "go: vet, gofmt, the tests, the tag and the page's programs, from a proxy and vendored, passed"
