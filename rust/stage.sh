#!/usr/bin/env bash
# Stages the C interface's sources into native/ (the project's capi, checkdigit
# and numtext folders, as build.rs reads them), for a crate that `cargo
# package` packs to build on its own, away from the project's tree.
#   stage.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
rm -rf "$here/native"
for folder in capi/include capi checkdigit/include numtext/include; do
  mkdir -p "$here/native/$folder"
done
cp "$project/capi/checkdigit.cpp" "$here/native/capi/"
cp -R "$project/capi/include/." "$here/native/capi/include/"
cp -R "$project/checkdigit/include/." "$here/native/checkdigit/include/"
cp -R "$project/numtext/include/." "$here/native/numtext/include/"
