#!/usr/bin/env bash
# Every artifact of a release, into DIST (dist/ at the top of the tree),
# each laid out and named as its ecosystem names it, with SHA256SUMS over
# them all:
#   python/   the sdist, and a wheel for each CPython from 3.9 to 3.13,
#             repaired and tagged by auditwheel
#   npm/      the npm package's tarball, as npm pack writes it
#   maven/    ninecheck-parent, ninecheck, ninecheck-validation and
#             ninecheck-spark as a Maven repository lays them out (jar,
#             sources, javadoc, flattened pom, checksums and metadata), as
#             mvn deploy writes them
#   cargo/    the crate, packed and verified by cargo package from staged
#             sources alone
#   go/       the package's module and the tag's, as a module proxy serves
#             them (.info, .mod, .zip)
#   debian/   the Debian packages, lintian clean
#   sqlite/   the SQLite extension, the platform in its name
#   duckdb/   the DuckDB extension, laid out as DuckDB's extension
#             repositories lay it out (vDUCKDB/PLATFORM/checkdigit.duckdb_extension)
# It builds in build/release-artifacts and in copies of the tree there,
# never in the tree itself.
#   tools/release.sh [DIST]
set -euo pipefail
shopt -s inherit_errexit
project=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath -m "${1:-$project/dist}")
build=$project/build/release-artifacts
version=$(python3 "$project/tools/project_version.py")
# shellcheck source=../testkit/page.sh
source "$project/testkit/page.sh"
# shellcheck source=cpython.sh
source "$project/tools/cpython.sh"
export PIP_DISABLE_PIP_VERSION_CHECK=1
rm -rf "$dist"
mkdir -p "$dist"/{python,npm,maven,cargo,go,debian,sqlite}

cd "$project"
cmake --preset release-artifacts >/dev/null
cmake --build --preset release-artifacts
work=$build/release
rm -rf "$work"
mkdir -p "$work"
page_tree "$work/tree"

# Debian's names for this machine: amd64, x86_64-linux-gnu.
architecture=$(dpkg --print-architecture)
machine=$(uname -m)

# The Debian packages, and lintian on them.
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
cp "$build"/packages/*.deb "$dist/debian/"
lintian --fail-on warning "$dist"/debian/*.deb >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; exit 1; }

# The extensions. SQLite takes its entry point from the letters of the
# file's name up to its first dot, so the version and platform may follow.
cp "$build/sqlite/checkdigit.so" "$dist/sqlite/checkdigit-$version-linux-$machine.so"
# DuckDB takes the extension's name from the whole file name: the version
# and platform are folders, as in its extension repositories.
duckdb_version=$(sed -n 's|.*registry.npmjs.org/duckdb/-/duckdb-\([0-9.]*\)\.tgz.*|\1|p' duckdb/CMakeLists.txt)
duckdb_platform=linux_$architecture
mkdir -p "$dist/duckdb/v$duckdb_version/$duckdb_platform"
cp "$build/duckdb/checkdigit.duckdb_extension" "$dist/duckdb/v$duckdb_version/$duckdb_platform/"

# The npm package, as the build wrote it.
npm pack --silent --pack-destination "$dist/npm" "$build/js/dist" >/dev/null

# The Maven projects, deployed into a repository in dist/, the library with
# the native library that the build staged. The tests ran in CI.
maven=(mvn -B -q "-Drevision=$version" "-Dmaven.repo.local=$build/maven-repository" -Dmaven.test.skip=true
  "-DaltDeploymentRepository=release::file://$dist/maven")
deploy() {
  "${maven[@]}" "$@" deploy >"$work/maven.log" 2>&1 || { cat "$work/maven.log" >&2; exit 1; }
}
deploy -f java/parent/pom.xml "-Dninecheck.build=$work/maven/parent"
deploy -f java/pom.xml "-Dninecheck.build=$work/maven/java" "-Dninecheck.native=$build/java/native"
deploy -f java/validation/pom.xml "-Dninecheck.build=$work/maven/validation"
deploy -f spark/pom.xml "-Dninecheck.build=$work/maven/spark"

# The crate, from a copy of rust/ with its C interface staged; no git
# around it, so cargo packs and verifies what the copy holds.
mkdir "$work/crate"
cp -r rust/Cargo.toml rust/Cargo.lock rust/build.rs rust/src rust/tests rust/benches rust/examples rust/README.md \
  "$work/crate/"
python3 tools/amalgamate.py "$work/crate/native"
(cd "$work/crate" && cargo package --locked --quiet --target-dir "$work/cargo-target")
cp "$work/cargo-target/package/ninecheck-$version.crate" "$dist/cargo/"

# The Go modules as a proxy serves them.
(cd go/mkproxy && go run . "$project/go" "v$version" "$dist/go" && go run . "$project/go/validatortag" "v$version" "$dist/go")

# The release's Python tools, in a venv of their own.
python3 -m venv "$work/tools"
"$work/tools/bin/pip" install --quiet --only-binary :all: -r python/tests/requirements-release.txt
export PIP_CONSTRAINT=$project/python/tests/constraints-build.txt
# The Python sdist by the page's command in the copy of the tree, then a
# wheel from the sdist alone for each CPython, at once, each build isolated
# with its requirements pinned; auditwheel tags each for the oldest glibc
# its symbols allow.
(cd "$work/tree/python" && "$work/tools/bin/python" -m build --sdist --outdir "$dist/python" >"$work/sdist.log" 2>&1) ||
  { cat "$work/sdist.log" >&2; exit 1; }
sdist=$dist/python/ninecheck-$version.tar.gz
pids=()
for minor in 3.9 3.10 3.11 3.12 3.13; do
  python=$(cpython "$minor")
  "$python" -m pip wheel --quiet --no-deps --wheel-dir "$work/wheels/$minor" "$sdist" >"$work/wheel-$minor.log" 2>&1 &
  pids+=($!)
done
for index in "${!pids[@]}"; do
  wait "${pids[$index]}" || { cat "$work"/wheel-*.log >&2; exit 1; }
done
for wheel in "$work"/wheels/*/*.whl; do
  PATH=$work/tools/bin:$PATH "$work/tools/bin/auditwheel" repair --wheel-dir "$dist/python" "$wheel" >"$work/auditwheel.log" 2>&1 ||
    { cat "$work/auditwheel.log" >&2; exit 1; }
done

(cd "$dist" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs sha256sum >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$dist/SHA256SUMS"
echo "release: $(wc -l <"$dist/SHA256SUMS") files in $dist"
