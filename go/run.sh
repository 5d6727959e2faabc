#!/usr/bin/env bash
# The package's checks, with no module download, as the go workflow runs
# them: go vet, gofmt, go test (its examples, and the shared case table from
# CHECKDIGIT_CASES), and the program on its page, README.md, run in a module
# of a user's that requires the package through a replace line: it must
# print what its "// Output:" lines say. With NINECHECK_GO_COVERPROFILE, the
# tests write the statements they ran there.
# The C interface that travels in the package's folder must be the
# project's as it is, and the user's module must build vendored too.
#   run.sh
set -euo pipefail
export GOPROXY=off GOFLAGS=-mod=mod
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
cd "$project"
staged=$(mktemp -d)
user=$(mktemp -d)
trap 'rm -rf "$staged" "$user"' EXIT
python3 "$project/cmake/amalgamate.py" "$staged"
for file in checkdigit.h checkdigit.cpp; do
  cmp -s "$staged/$file" "$here/$file" ||
    { echo "go/$file is not the project's C interface as it is: write it again with python3 cmake/amalgamate.py go" >&2; exit 1; }
done
go vet ./go/...
unformatted=$(gofmt -l go)
[ -z "$unformatted" ] || { echo "not as gofmt lays it out: $unformatted" >&2; exit 1; }
go test -count=1 ${NINECHECK_GO_COVERPROFILE:+"-coverprofile=$NINECHECK_GO_COVERPROFILE"} ./go/

# The lines of the page's go block, between its fences.
# shellcheck disable=SC2016
sed -n '/^```go$/,/^```$/p' "$here/README.md" | sed '1d;$d' >"$user/main.go"
cat >"$user/go.mod" <<MOD
module user

go 1.19

require ninecheck v0.0.0

replace ninecheck => $project
MOD
told=$(cd "$user" && go run .)
expected=$(sed -n '/\/\/ Output:/,/^}/p' "$user/main.go" | sed '1d;$d' | sed 's|^\t// ||')
[ "$told" = "$expected" ] || { printf 'the page'"'"'s program said:\n%s\nand its page says:\n%s\n' "$told" "$expected" >&2; exit 1; }
# Vendored, as a user who builds without the network takes it.
(cd "$user" && go mod vendor && go build -mod=vendor -o /dev/null .)
echo "go: vet, gofmt, the tests and the page's program, vendored too, passed"
