#!/usr/bin/env bash
# The package as a user gets it, offline: an sdist and a wheel built in the
# package's folder, a wheel built again from that sdist alone in an empty
# folder, and each wheel installed into a fresh venv that sees the system's
# packages and used once.
#   package.sh PYTHON SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
python=$1 source=$2 work=$3 version=$4
rm -rf "$work"
mkdir -p "$work/dist" "$work/unpacked"
"$python" -m build --no-isolation --outdir "$work/dist" "$source" >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }
# No Python warning (path:line: Category: message) from the build, such as
# setuptools' of a configuration it calls beta.
if grep -E '^[^ ]+:[0-9]+: [A-Za-z_]+: ' "$work/build.log" >&2; then
  echo "the build warns" >&2
  exit 1
fi
sdist=$(ls "$work"/dist/ninecheck-"$version".tar.gz)
tar -xzf "$sdist" -C "$work/unpacked"
# The project's changelog and licence travel with the sdist, and the
# licence with the wheel.
cmp "$work/unpacked/ninecheck-$version/CHANGELOG.md" "$source/../CHANGELOG.md"
cmp "$work/unpacked/ninecheck-$version/LICENSE" "$source/../LICENSE"
"$python" -m zipfile -l "$work"/dist/*.whl | grep -q "ninecheck-$version.dist-info/LICENSE" ||
  { echo "the wheel carries no LICENSE" >&2; exit 1; }
(cd "$work/unpacked/ninecheck-$version" &&
  "$python" -m build --no-isolation --wheel --outdir "$work/from-sdist" . >"$work/build-from-sdist.log" 2>&1) ||
  { cat "$work/build-from-sdist.log" >&2; exit 1; }
for wheel in "$work"/dist/*.whl "$work"/from-sdist/*.whl; do
  venv=$work/venv-$(basename "$(dirname "$wheel")")
  "$python" -m venv --system-site-packages "$venv"
  "$venv/bin/pip" install --quiet --no-index "$wheel"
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
