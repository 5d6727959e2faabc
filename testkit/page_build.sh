#!/usr/bin/env bash
# A page's build commands, run as it shows them in a copy of the tree, their
# install staged by DESTDIR: the page's sh block whose first line starts with
# START must run, and then each path that a comment of the block gives alone
# (`# build/...` in the tree, `# LIBDIR/...` in the prefix's library folder)
# and each PATH given must exist: an absolute one under the staging folder,
# any other in the tree.
#   page_build.sh PAGE START [PATH]...
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=page.sh
source "$here/page.sh"
page=$1 start=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
page_tree "$scratch/tree"
cd "$scratch/tree"
export DESTDIR=$scratch/stage CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
page_run "$page" "$start" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; exit 1; }

missing=0
found() {
  compgen -G "$1" >/dev/null || { echo "$page: the commands made no $1" >&2; missing=1; }
}
while read -r path; do
  case $path in
    LIBDIR/*) found "$DESTDIR/usr/local/lib*/${path#LIBDIR/}" ;;
    *) found "$path" ;;
  esac
done < <(page_commands "$page" "$start" | sed -n 's/.*[^ ]  *# \([A-Za-z]*\/[^ ]*\)$/\1/p')
for path in "$@"; do
  case $path in
    /*) found "$DESTDIR$path" ;;
    *) found "$path" ;;
  esac
done
exit "$missing"
