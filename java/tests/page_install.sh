#!/usr/bin/env bash
# The page's Maven install from the tree, as it shows it, in a copy of the
# tree beside the java preset's staged native library (NATIVE), with a copy
# of the build's local repository SEED (its plugins taken already) as
# Maven's (MAVEN_OPTS) instead of the user's own: the parent, the library
# and the constraint, each installed, their suites run, the library's
# without the shared case table.
#   page_install.sh NATIVE SEED SCRATCH_FOLDER
set -euo pipefail
native=$(cd "$1" && pwd) seed=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../testkit/page.sh
source "$here/../../testkit/page.sh"
rm -rf "$work"
mkdir -p "$work"
repo=$work/repository
cp -r "$seed" "$repo"
rm -rf "$repo/org/example"
page_tree "$work/tree"
mkdir -p "$work/tree/build/java/java"
ln -s "$native" "$work/tree/build/java/java/native"
cd "$work/tree"
# shellcheck disable=SC2016
(unset CHECKDIGIT_CASES; MAVEN_OPTS="-Dmaven.repo.local=$repo" page_run java/README.md 'v=$(python3 tools/project_version.py)') \
  >"$work/log.txt" 2>&1 || { cat "$work/log.txt" >&2; exit 1; }
version=$(python3 tools/project_version.py)
for artifact in ninecheck-parent ninecheck ninecheck-validation; do
  [ -f "$repo/org/example/$artifact/$version/$artifact-$version.pom" ] ||
    { echo "the page's install put no $artifact $version into the repository" >&2; exit 1; }
done
grep -q 'Tests run: .*, Skipped: [1-9]' "$work/log.txt" ||
  { echo "the library's suite skipped nothing away from the case table" >&2; exit 1; }
echo "java: the page's Maven install from the tree passed"
