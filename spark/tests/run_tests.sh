#!/usr/bin/env bash
# The Spark suite, in a venv of PYTHON with PySpark, pyarrow and pytest as
# requirements.txt pins them (from PyPI; PySpark's wheel is built from its
# sdist, by the tools constraints-build.txt pins), over PACKAGE: a folder of
# wheels, whose wheel (the one users install) goes into the venv, or the
# folder that holds the Python package staged in the build tree, on
# PYTHONPATH; with the jars in the folder CHECKDIGIT_SPARK_JARS names.
# spark-submit is the venv's, and Spark runs on the JDK on PATH.
#   run_tests.sh PYTHON PACKAGE TESTKIT_DIR VENV
set -euo pipefail
python=$1 package=$2 testkit=$3 venv=$4
here=$(dirname "$(realpath "$0")")
rm -rf "$venv"
mkdir -p "$(dirname "$venv")"
"$python" -m venv "$venv"
PIP_CONSTRAINT=$here/constraints-build.txt "$venv/bin/pip" install --quiet --disable-pip-version-check \
  --only-binary :all: --no-binary pyspark -r "$here/requirements.txt"
wheels=("$package"/*.whl)
if [[ -f ${wheels[0]} ]]; then
  "$venv/bin/pip" install --quiet --disable-pip-version-check --no-index --no-deps "${wheels[0]}"
  package=
fi
export PATH=$venv/bin:$PATH PYSPARK_PYTHON=$venv/bin/python
export PYTHONPATH=${package:+$package:}$testkit${PYTHONPATH:+:$PYTHONPATH}
cd "$(dirname "$venv")"
python -m pytest -q -p no:cacheprovider "$here/test_spark.py"
