#!/usr/bin/env bash
# Builds the npm package into OUT_DIR (default dist/): the library's C
# interface compiled by Debian's clang-16 and lld-16 for wasm32 against the
# WASI sysroot's libc++ headers, linked into one WebAssembly module for each
# part of the package (each src/ module that names one), exporting the calls
# that part makes and importing nothing, each written into its ES module,
# and all into the one file Node.js imports and its CommonJS twin
# (package.mjs), with their types; and a
# package.json carrying the project's one version. With DEPFILE, the
# project's headers that the modules were compiled from are listed there, as
# make reads them, for a build that redoes them when one changes.
#   build.sh [OUT_DIR [DEPFILE]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
out=${1:-$here/dist}
depfile=${2:-}
mkdir -p "$out"
version=$(python3 "$project/tools/project_version.py")

# Compiled once, as bitcode, for the linker to optimise for each part: the
# C interface and the library's kernels (the portable one, the only path
# WebAssembly has). The modules are built for size, since a page carries
# them: -Os, at which the decision runs as fast as at -O2.
objects=()
for source in capi/c_interface.cpp checkdigit/src/many.cpp checkdigit/src/portable.cpp; do
  object="$out/$(basename "$source" .cpp).o"
  depends=()
  if [ -n "$depfile" ]; then
    depends=(-MMD -MF "$depfile.$(basename "$source" .cpp)" -MT "$out/index.js")
  fi
  clang++-16 --target=wasm32-wasi --sysroot=/usr -std=c++20 -Os -flto \
    -fno-exceptions -fno-rtti -fvisibility=hidden -Wall -Wextra -Werror \
    -isystem /usr/lib/llvm-16/include/wasm32-wasi/c++/v1 -isystem /usr/include/wasm32-wasi \
    -I "$project/capi/include" -I "$project/checkdigit/include" -I "$project/numtext/include" \
    "${depends[@]}" -c -o "$object" "$project/$source"
  objects+=("$object")
done
if [ -n "$depfile" ]; then
  cat "$depfile".* > "$depfile" && rm "$depfile".*
fi

# Each part's module exports the calls its source makes, and no other.
for source in "$here"/src/*.js; do
  grep -q '@NINECHECK_WASM_BASE64@' "$source" || continue
  exports=()
  while read -r call; do
    exports+=("-Wl,--export=${call#wasm.}")
  done < <(grep -o 'wasm\.checkdigit_[a-z0-9_]*' "$source" | sort -u)
  clang++-16 --target=wasm32-wasi --sysroot=/usr -Os -flto -nostartfiles -fuse-ld=lld \
    -Wl,--no-entry -Wl,--strip-all -Wl,--gc-sections -Wl,-z,stack-size=65536 \
    "${exports[@]}" -Wl,--export=__heap_base \
    -o "$out/$(basename "$source" .js).wasm" "${objects[@]}"
done
rm "${objects[@]}"

# The modules for import and require(), with the module written in.
node "$here/package.mjs" "$out"
cp "$here/README.md" "$project/LICENSE" "$project/CHANGELOG.md" "$out/"
node -e '
const [source, target, version] = process.argv.slice(1);
const manifest = JSON.parse(require("fs").readFileSync(source, "utf8"));
delete manifest.private; delete manifest.scripts; delete manifest.devDependencies;
require("fs").writeFileSync(target, JSON.stringify({ name: manifest.name, version, ...manifest }, null, 2) + "\n");
' "$here/package.json" "$out/package.json" "$version"
