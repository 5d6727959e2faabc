#!/usr/bin/env bash
# Installs the package as a user would, offline, into a fresh venv that
# sees the system's packages, and uses it once.
#   pip_install.sh PYTHON SOURCE_DIR VENV_DIR
set -euo pipefail
python=$1 source=$2 venv=$3
rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-build-isolation --no-index "$source"
cd "$venv"
"$venv/bin/python" -c '
import checkdigit
assert checkdigit.decide("123456788") == 0, "decide"
assert checkdigit.__version__ == "1.0.0"
print("installed", checkdigit.__file__)
'
