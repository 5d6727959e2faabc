#!/usr/bin/env bash
# The package as a user gets it, by the page's commands as it shows them, in
# a copy of the tree and with PYTHON as their python3; each build isolated,
# its requirements from PyPI as constraints-build.txt pins them (and the
# pandas extra's as requirements-arrow.txt does): `python3 -m build` makes
# the sdist and then the wheel from that sdist alone; twine checks both; the
# wheel is installed into a fresh venv that sees the system's packages, and
# used once, with the page's command lines of the Dask module; the page's
# install puts the package's folder with its pandas extra into a venv of its
# own, used once. The suites then run on the wheel (PythonTests in the first
# venv, the Arrow and Spark suites in venvs of their own).
#   package.sh PYTHON SOURCE_DIR WORK_DIR VERSION TESTKIT_DIR
set -euo pipefail
shopt -s inherit_errexit
python=$1 source=$(cd "$2" && pwd) work=$3 version=$4 testkit=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../testkit/page.sh
source "$testkit/page.sh"
export PIP_CONSTRAINT="$here/constraints-build.txt $here/requirements-arrow.txt" PIP_DISABLE_PIP_VERSION_CHECK=1
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/python3"
ln -s "$(command -v "$python")" "$work/python3/python3"
page_tree "$work/tree"
page=python/README.md
(cd "$work/tree" && PATH=$work/python3:$PATH page_run "$page" "cd python && python3 -m build") >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
# The other suites take the wheel from WORK_DIR/dist.
mv "$work/tree/python/dist" "$work/dist"
dist=$work/dist
# No warning from the build: a Python one (path:line: Category: message),
# or scikit-build-core's of a setting it calls deprecated.
if grep -E '^[^ ]+:[0-9]+: [A-Za-z_]+: |^WARNING' "$work/build.log" >&2; then
  echo "the build warns" >&2
  exit 1
fi
sdist=$(ls "$dist"/ninecheck-"$version".tar.gz)
tar -xzf "$sdist" -C "$work/unpacked"
# The project's changelog and licence travel with the sdist, and the
# licence with the wheel.
cmp "$work/unpacked/ninecheck-$version/CHANGELOG.md" "$source/../CHANGELOG.md"
cmp "$work/unpacked/ninecheck-$version/LICENSE" "$source/../LICENSE"
# The listing is read whole first: grep -q leaves at its first match, and
# the listing's writer would then fail on the closed pipe.
listing=$("$python" -m zipfile -l "$dist"/*.whl)
grep -q "ninecheck-$version.dist-info/licenses/LICENSE" <<<"$listing" ||
  { echo "the wheel carries no LICENSE" >&2; exit 1; }
"$python" -m venv "$work/venv-twine"
"$work/venv-twine/bin/pip" install --quiet --only-binary :all: -r "$here/requirements-twine.txt"
"$work/venv-twine/bin/twine" check --strict "$dist"/*

"$python" -m venv --system-site-packages "$work/venv-wheel"
"$work/venv-wheel/bin/pip" install --quiet --no-index "$dist"/*.whl
"$work/venv-wheel/bin/python" - "$version" <<'PYTHON'
import sys
import ninecheck, ninecheck.pandas, ninecheck.dask
assert ninecheck.decide("123456788") == ninecheck.Result.VALID, "decide"
assert ninecheck.__version__ == sys.argv[1], ninecheck.__version__
print("installed", ninecheck.__file__)
PYTHON
# The sdist's own suite, as a packager runs it on the installed wheel away
# from the project's tree: what needs the tree's case table or programs is
# skipped, saying why, and the rest passes.
(cd "$work/unpacked/ninecheck-$version/tests" &&
  env -u CHECKDIGIT_CASES -u CHECKDIGIT_BATCH -u CHECKDIGIT_VERSION -u PYTHONPATH \
    "$work/venv-wheel/bin/python" -m pytest -q -p no:cacheprovider -rs . >"$work/sdist-tests.log" 2>&1) ||
  { cat "$work/sdist-tests.log" >&2; exit 1; }
grep -q 'SKIPPED .*no shared case table away from the project' "$work/sdist-tests.log" ||
  { cat "$work/sdist-tests.log" >&2; echo "the sdist's suite did not say what it skipped" >&2; exit 1; }

# The page's two Dask command lines, each on its own: the counts of two
# files, and a scheduler that cannot be reached (HOST resolves to none),
# which the client gives up on sooner than its 30 s.
mkdir "$work/dask"
printf '123456788\n' >"$work/dask/numbers-1.txt"
printf '123456789\nx\n' >"$work/dask/numbers-2.txt"
mapfile -t lines < <(page_commands "$source/README.md" "python3 -m ninecheck.dask")
[[ ${#lines[@]} = 2 && ${lines[1]} = "${lines[0]} --scheduler "* ]] ||
  { echo "the page's Dask block is not the two lines this test knows" >&2; exit 1; }
# Dask's own log lines go to standard error too (a stale worker folder
# left in /tmp by an earlier run, for one), so the answer is told apart:
# the counts on standard output, the refusal as the last line of standard
# error.
dask_line() {
  (cd "$work/dask" && PATH=$work/venv-wheel/bin:$PATH DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT=2s bash -c "$1" 2>"$work/dask/err")
}
status=0
told=$(dask_line "${lines[0]}") || status=$?
[ "$status:$told" = $'2:valid 1\ninvalid 1\nmalformed 1' ] ||
  { printf '%s: status %s and\n%s\n' "${lines[0]}" "$status" "$told" >&2; cat "$work/dask/err" >&2; exit 1; }
status=0
told=$(dask_line "${lines[1]}") || status=$?
refusal=$(tail -n 1 "$work/dask/err")
[[ $status = 102 && -z $told && $refusal = "ninecheck.dask: cannot reach the scheduler at tcp://HOST:8786: "* ]] ||
  { printf '%s: status %s and\n%s\n' "${lines[1]}" "$status" "$told" >&2; cat "$work/dask/err" >&2; exit 1; }

# The page's install, with the pandas extra, into the page's venv.
(cd "$work/tree" && PATH=$work/python3:$PATH page_run "$page" "python3 -m venv build/venv") >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; exit 1; }
"$work/tree/build/venv/bin/python" - "$version" <<'PYTHON'
import sys
import pandas as pd
import ninecheck, ninecheck.pandas
assert pd.Series(["123456788", "123456789", None]).ninecheck.decide().tolist() == [0, 1, pd.NA]
assert ninecheck.__version__ == sys.argv[1], ninecheck.__version__
print("installed with pandas", pd.__version__, ninecheck.__file__)
PYTHON
