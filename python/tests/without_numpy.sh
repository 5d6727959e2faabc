#!/usr/bin/env bash
# The wheel that package.sh built, installed into a venv of another Python
# with pydantic 2 and jsonschema as requirements-pydantic2.txt pins them (from
# PyPI), and without NumPy: the package imports, its calls that need no array
# answer, generate makes a list of str, what needs NumPy says so, the
# doctests of the pydantic and jsonschema modules pass, and the schema suite
# passes with pydantic 2.
#   without_numpy.sh PYTHON PACKAGE_WORK_DIR TESTS_DIR TESTKIT_DIR
set -euo pipefail
python=$1 work=$2 tests=$3 testkit=$4
venv=$work/venv-without-numpy
rm -rf "$venv"
"$python" -m venv "$venv"
"$venv/bin/pip" install --quiet --disable-pip-version-check --only-binary :all: \
  -r "$tests/requirements-pydantic2.txt"
wheels=("$work"/dist/*.whl)
"$venv/bin/pip" install --quiet --disable-pip-version-check --no-index --no-deps "${wheels[0]}"
(cd "$work" && "$venv/bin/python" - <<'PYTHON'
import doctest
import importlib.util
import sys

import ninecheck
import ninecheck.jsonschema
import ninecheck.pydantic

assert importlib.util.find_spec("numpy") is None, f"{sys.executable} has NumPy: this run is for a Python without it"
assert ninecheck.decide(" 123456788 ") == ninecheck.Result.VALID
assert ninecheck.validate(" 123456788 ") == "123456788"
assert ninecheck.decide_many(["123456788", "1"]).tolist() == [0, 2]
assert ninecheck.generate(3, seed=1) == ["255885204", "833987065", "156395433"]
for needs, call, says in (("ninecheck.generate(as_array=True)", lambda: ninecheck.generate(1, as_array=True), "NumPy"),
                          ("ninecheck.pandas", lambda: __import__("ninecheck.pandas"), "NumPy"),
                          ("ninecheck.dask", lambda: __import__("ninecheck.dask"), "Dask and pandas")):
    try:
        call()
    except ImportError as error:
        assert says in str(error) and "pip install" in str(error), error
    else:
        raise AssertionError(f"{needs} worked without NumPy")
for module in (ninecheck.pydantic, ninecheck.jsonschema):
    failed, attempted = doctest.testmod(module)
    assert attempted > 0 and failed == 0, module
print("without NumPy:", ninecheck.__file__)
PYTHON
)
cd "$work"
PYTHONPATH="$tests:$testkit${PYTHONPATH:+:$PYTHONPATH}" NINECHECK_PYDANTIC=2 "$venv/bin/python" -m unittest test_schemas
