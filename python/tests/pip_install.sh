#!/usr/bin/env bash
# Installs the package as a user would, offline, into a fresh venv that
# sees the system's packages, and uses it once.
#   pip_install.sh PYTHON SOURCE_DIR VENV_DIR VERSION
set -euo pipefail
python=$1 source=$2 venv=$3 version=$4
rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-build-isolation --no-index "$source"
cd "$venv"
"$venv/bin/python" - "$version" <<'PYTHON'
import sys
import checkdigit
assert checkdigit.decide("123456788") == 0, "decide"
assert checkdigit.__version__ == sys.argv[1], checkdigit.__version__
print("installed", checkdigit.__file__)
PYTHON
