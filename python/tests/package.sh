#!/usr/bin/env bash
# The package as a user gets it, each build isolated, its requirements from
# PyPI as constraints-build.txt pins them: `python -m build` makes the sdist
# and then the wheel from that sdist alone; twine checks both; the wheel is
# installed into a fresh venv that sees the system's packages, and so is the
# package's folder by `pip install`, and each is used once; then the
# package's suite runs on the installed wheel (with the environment the
# suite reads: CHECKDIGIT_CASES, CHECKDIGIT_BATCH, ...).
#   package.sh PYTHON SOURCE_DIR WORK_DIR VERSION TESTKIT_DIR
set -euo pipefail
python=$1 source=$(cd "$2" && pwd) work=$3 version=$4 testkit=$5
here=$(cd "$(dirname "$0")" && pwd)
export PIP_CONSTRAINT=$here/constraints-build.txt PIP_DISABLE_PIP_VERSION_CHECK=1
rm -rf "$work"
mkdir -p "$work/dist" "$work/unpacked"
"$python" -m build --outdir "$work/dist" "$source" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
# No warning from the build: a Python one (path:line: Category: message),
# or scikit-build-core's of a setting it calls deprecated.
if grep -E '^[^ ]+:[0-9]+: [A-Za-z_]+: |^WARNING' "$work/build.log" >&2; then
  echo "the build warns" >&2
  exit 1
fi
sdist=$(ls "$work"/dist/ninecheck-"$version".tar.gz)
tar -xzf "$sdist" -C "$work/unpacked"
# The project's changelog and licence travel with the sdist, and the
# licence with the wheel.
cmp "$work/unpacked/ninecheck-$version/CHANGELOG.md" "$source/../CHANGELOG.md"
cmp "$work/unpacked/ninecheck-$version/LICENSE" "$source/../LICENSE"
# The listing is read whole first: grep -q leaves at its first match, and
# the listing's writer would then fail on the closed pipe.
listing=$("$python" -m zipfile -l "$work"/dist/*.whl)
grep -q "ninecheck-$version.dist-info/licenses/LICENSE" <<<"$listing" ||
  { echo "the wheel carries no LICENSE" >&2; exit 1; }
"$python" -m venv "$work/venv-twine"
"$work/venv-twine/bin/pip" install --quiet --only-binary :all: -r "$here/requirements-twine.txt"
"$work/venv-twine/bin/twine" check --strict "$work"/dist/*

"$python" -m venv --system-site-packages "$work/venv-wheel"
"$work/venv-wheel/bin/pip" install --quiet --no-index "$work"/dist/*.whl
"$python" -m venv --system-site-packages "$work/venv-source"
"$work/venv-source/bin/pip" install --quiet "$source" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; exit 1; }
for venv in "$work/venv-wheel" "$work/venv-source"; do
  (cd "$work" && "$venv/bin/python" - "$version" <<'PYTHON'
import sys
import ninecheck, ninecheck.pandas, ninecheck.dask
assert ninecheck.decide("123456788") == ninecheck.Result.VALID, "decide"
with open("numbers.txt", "wb") as numbers:
    numbers.write(b"123456788\n1\n")
assert ninecheck.dask.count("numbers.txt") == {"valid": 1, "invalid": 0, "malformed": 1}
assert ninecheck.__version__ == sys.argv[1], ninecheck.__version__
print("installed", ninecheck.__file__)
PYTHON
  )
done
# The suite but its Arrow part, which needs pyarrow (with_arrow.sh).
(cd "$work" && PYTHONPATH="$testkit" NINECHECK_PYDANTIC=1 "$work/venv-wheel/bin/python" -m pytest -q -p no:cacheprovider \
  "$source/tests" --ignore="$source/tests/test_arrow.py")
