#!/usr/bin/env bash
# The Arrow calls, the pandas accessor on Arrow-backed strings and the polars
# namespace, in a venv of another Python with pyarrow, pandas 3 and polars
# as requirements-arrow.txt pins them (from PyPI), over the package staged
# in the build tree: the Arrow suite and the doctests of the arrow and
# polars modules.
#   with_arrow.sh PYTHON PACKAGE_PARENT TESTS_DIR TESTKIT_DIR VENV
set -euo pipefail
python=$1 package=$2 tests=$3 testkit=$4 venv=$5
rm -rf "$venv"
mkdir -p "$(dirname "$venv")"
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet --disable-pip-version-check --only-binary :all: \
  -r "$tests/requirements-arrow.txt"
cd "$(dirname "$venv")"
PYTHONPATH="$package:$testkit${PYTHONPATH:+:$PYTHONPATH}" "$venv/bin/python" -m pytest -q -p no:cacheprovider \
  --doctest-modules "$package/ninecheck/arrow.py" "$package/ninecheck/polars.py" "$tests/test_arrow.py"
