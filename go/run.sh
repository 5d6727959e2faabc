#!/usr/bin/env bash
# The package's checks, with no module download, as the go workflow runs
# them: go vet, gofmt, go test (its examples, and the shared case table from
# CHECKDIGIT_CASES), and the program on its page, README.md, run in a module
# of a user's that requires the package through a replace line: it must
# print what its "// Output:" lines say. With NINECHECK_GO_COVERPROFILE, the
# tests write the statements they ran there.
#   run.sh
set -euo pipefail
export GOPROXY=off GOFLAGS=-mod=mod
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
cd "$project"
go vet ./go/...
unformatted=$(gofmt -l go)
[ -z "$unformatted" ] || { echo "not as gofmt lays it out: $unformatted" >&2; exit 1; }
go test -count=1 ${NINECHECK_GO_COVERPROFILE:+"-coverprofile=$NINECHECK_GO_COVERPROFILE"} ./go/

user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT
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
echo "go: vet, gofmt, the tests and the page's program passed"
