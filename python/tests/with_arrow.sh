#!/usr/bin/env bash
# The Arrow calls, the pandas accessor on Arrow-backed strings and the polars
# namespace, in a venv of another Python with pyarrow, pandas 3 and polars
# as requirements-arrow.txt pins them (from PyPI), over PACKAGE: a folder
# of wheels, whose wheel (the one users install) goes into the venv, or the
# folder that holds the package staged in the build tree, on PYTHONPATH (the
# builds that instrument or mutate the module): the Arrow suite and the
# doctests of the arrow and polars modules.
#   with_arrow.sh PYTHON PACKAGE TESTS_DIR TESTKIT_DIR VENV
set -euo pipefail
python=$1 package=$2 tests=$3 testkit=$4 venv=$5
rm -rf "$venv"
mkdir -p "$(dirname "$venv")"
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet --disable-pip-version-check --only-binary :all: \
  -r "$tests/requirements-arrow.txt"
path=$testkit
wheels=("$package"/*.whl)
if [[ -f ${wheels[0]} ]]; then
  "$venv/bin/pip" install --quiet --disable-pip-version-check --no-index --no-deps "${wheels[0]}"
else
  path=$package:$path
fi
cd "$(dirname "$venv")"
modules=$(PYTHONPATH="$path" "$venv/bin/python" -c 'import os, ninecheck; print(os.path.dirname(ninecheck.__file__))')
PYTHONPATH="$path${PYTHONPATH:+:$PYTHONPATH}" "$venv/bin/python" -m pytest -q -p no:cacheprovider \
  --doctest-modules "$modules/arrow.py" "$modules/polars.py" "$tests/test_arrow.py"
