#!/usr/bin/env bash
# The extension in DuckDB's own Python package: a venv of PYTHON with it and
# pytest as requirements-python.txt pins them (from PyPI), and
# test_python.py there, with the extension CHECKDIGIT_DUCKDB_EXTENSION names.
#   with_python.sh PYTHON TESTKIT_DIR VENV
set -euo pipefail
python=$1 testkit=$2 venv=$3
here=$(dirname "$(realpath "$0")")
rm -rf "$venv"
mkdir -p "$(dirname "$venv")"
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet --disable-pip-version-check --only-binary :all: -r "$here/requirements-python.txt"
cd "$(dirname "$venv")"
PYTHONPATH=$testkit${PYTHONPATH:+:$PYTHONPATH} "$venv/bin/python" -m pytest -q -p no:cacheprovider "$here/test_python.py"
