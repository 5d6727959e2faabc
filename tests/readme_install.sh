#!/usr/bin/env bash
# The README's quick start, its install and its consumer build, each run as
# the page shows it in a copy of the tree: the program the quick start builds
# answers the page's number with 0, man reads the pages it built, and the
# install, which DESTDIR stages, puts every file the page names under the
# prefix, where man finds the batch tool's page.
#   readme_install.sh
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../testkit/page.sh
source "$here/../testkit/page.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
page_tree "$scratch/tree"
cd "$scratch/tree"

told=$(page_run README.md "cmake --workflow --preset release && build/release/bin/checkdigit 123456788")
[ "${told##*$'\n'}" = $'0\r' ] || { printf 'the quick start ended with:\n%s\n' "${told##*$'\n'}" >&2; exit 1; }
# Each page is read whole before grep looks at it: grep -q leaves at its
# first match, and man would then fail on the closed pipe.
for program in checkdigit checkdigit-batch; do
  shown=$(MANPAGER=cat MANWIDTH=80 man -l "build/release/man/$program.1")
  grep -q "^NAME" <<<"$shown" || { echo "man -l build/release/man/$program.1 shows no page" >&2; exit 1; }
done

export DESTDIR=$scratch/stage
# Its first line is the quick start's too; the second tells it apart.
page_run README.md 'cmake --workflow --preset release\ncmake --install' >/dev/null
prefix=$DESTDIR/usr/local
# The paragraph below the install's commands names what it installs.
# shellcheck disable=SC2016
named=$(sed -n '/^(as root for a system prefix)/,/^$/p' README.md |
  grep -o '`\(bin\|lib\|include\)/[^`]*`' | tr -d '`')
[ "$(wc -l <<<"$named")" -ge 8 ] || { printf 'the page names too few files:\n%s\n' "$named" >&2; exit 1; }
while read -r file; do
  [ -e "$prefix/$file" ] || { echo "the install put no $file under the prefix" >&2; exit 1; }
done <<<"$named"
shown=$(MANPAGER=cat MANWIDTH=80 man -M "$prefix/share/man" checkdigit-batch)
grep -q "^NAME" <<<"$shown" || { echo "man finds no checkdigit-batch page under the prefix" >&2; exit 1; }

# shellcheck disable=SC2016
consumer=$(sed -n 's/^`\(cmake -S \. -B build\/consumer .*\)`$/\1/p' README.md)
[ -n "$consumer" ] || { echo "README.md shows no consumer build" >&2; exit 1; }
bash -euo pipefail -c "$consumer" >/dev/null
[ -x build/consumer/bin/checkdigit ] || { echo "the consumer build made no program" >&2; exit 1; }
