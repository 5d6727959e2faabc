#!/usr/bin/env bash
# Builds the npm package into OUT_DIR (default dist/): the WebAssembly module,
# which is the library's C interface compiled by Debian's clang-16 and lld-16
# for wasm32 against the WASI sysroot's libc++ headers, exporting the calls of
# <checkdigit/checkdigit.h> and importing nothing, written into the ES module
# and its CommonJS twin (package.mjs), with their types; and a package.json
# carrying the project's one version. With DEPFILE, the project's headers
# that the module was compiled from are listed there, as make reads them, for
# a build that redoes it when one changes.
#   build.sh [OUT_DIR [DEPFILE]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
out=${1:-$here/dist}
dependencies=()
if [ -n "${2:-}" ]; then
  dependencies=(-MMD -MF "$2" -MT "$out/ninecheck.wasm")
fi
mkdir -p "$out"
version=$(python3 "$project/cmake/project_version.py")

# Only what the header marks for export is exported.
clang++-16 --target=wasm32-wasi --sysroot=/usr -std=c++20 -O2 -flto \
  -fno-exceptions -fno-rtti -fvisibility=hidden -nostartfiles -Wall -Wextra -Werror \
  -isystem /usr/lib/llvm-16/include/wasm32-wasi/c++/v1 -isystem /usr/include/wasm32-wasi \
  -I "$project/capi/include" -I "$project/checkdigit/include" -I "$project/numtext/include" \
  "${dependencies[@]}" \
  -Wl,--no-entry -Wl,--strip-all -Wl,--gc-sections -Wl,-z,stack-size=65536 \
  -Wl,--export-dynamic -Wl,--export=__heap_base -fuse-ld=lld \
  -o "$out/ninecheck.wasm" "$project/capi/checkdigit.cpp"

# The modules for import and require(), with the module written in.
node "$here/package.mjs" "$out"
cp "$here/README.md" "$project/LICENSE" "$project/CHANGELOG.md" "$out/"
node -e '
const [source, target, version] = process.argv.slice(1);
const manifest = JSON.parse(require("fs").readFileSync(source, "utf8"));
delete manifest.private; delete manifest.scripts; delete manifest.devDependencies;
require("fs").writeFileSync(target, JSON.stringify({ name: manifest.name, version, ...manifest }, null, 2) + "\n");
' "$here/package.json" "$out/package.json" "$version"
