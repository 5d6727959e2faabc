#!/usr/bin/env bash
# mutmut over the package's Python, as one Python runs its suite: in a venv
# of PYTHON with mutmut as requirements.txt pins it, and either the packages
# of the REQUIREMENTS files (from PyPI) or, when none is given, PYTHON's own
# (Debian's). The package staged in the build tree and the tests are copied
# into WORK/tree, with CONFIG as their pyproject.toml, which says which
# modules are mutated and which tests run. mutmut runs each test of a
# mutant's function, and this folder's sitecustomize.py and
# calls_in_children.py let it follow the processes the tests start. The
# outcome of every mutant is written to WORK/report.json, for the verdict.
# With NINECHECK_MUTMUT_THREADS, the threads each mutant's suite keeps busy
# (a Spark session's), mutmut runs as many mutants at once as the machine
# has cores for; else one a core.
#   run.sh PYTHON CONFIG WORK PACKAGE_PARENT TESTS_DIR TESTKIT_DIR [REQUIREMENTS...]
set -euo pipefail
python=$1 config=$(realpath "$2") work=$(realpath -m "$3") package=$(realpath "$4") tests=$(realpath "$5")
testkit=$(realpath "$6")
shift 6
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/tree"
requirements=()
if (($#)); then
  "$python" -m venv "$work/venv"
  for file in "$@"; do requirements+=(-r "$file"); done
else
  "$python" -m venv --system-site-packages "$work/venv"
fi
"$work/venv/bin/pip" install --quiet --disable-pip-version-check --only-binary :all: \
  -r "$here/requirements.txt" "${requirements[@]}"
cp -r "$package/ninecheck" "$work/tree/"
cp -r "$tests" "$work/tree/tests"
# The page beside the tests, which a suite may hold to what it says.
if [[ -f $tests/../README.md ]]; then cp "$tests/../README.md" "$work/tree/"; fi
cp "$config" "$work/tree/pyproject.toml"
cd "$work/tree"
# mutmut draws its progress in place; the log keeps the last of it.
children=$(($(nproc) / ${NINECHECK_MUTMUT_THREADS:-1}))
children=$((children > 0 ? children : 1))
# The venv's programs come first on PATH, as in an activated venv (a suite
# may run spark-submit).
export PATH=$work/venv/bin:$PATH
if ! PYTHONPATH="$here:$testkit" "$work/venv/bin/mutmut" run --max-children "$children" > "$work/mutmut.log" 2>&1; then
  tr '\r' '\n' < "$work/mutmut.log" | tail -n 40
  exit 1
fi
tr '\r' '\n' < "$work/mutmut.log" | tail -n 1
PYTHONPATH="$here" "$work/venv/bin/python" -m report "$work/report.json"
