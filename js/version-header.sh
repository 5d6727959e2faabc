#!/usr/bin/env bash
# Writes DIR/checkdigit/version.hpp from the project's template and its one
# version, as CMake writes it, for the builds of js/ that run without CMake.
#   version-header.sh DIR
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
version=$(python3 "$project/cmake/project_version.py")
IFS=. read -r major minor patch <<<"$version"
mkdir -p "$1/checkdigit"
sed -e "s/@PROJECT_VERSION_MAJOR@/$major/" -e "s/@PROJECT_VERSION_MINOR@/$minor/" \
  -e "s/@PROJECT_VERSION_PATCH@/$patch/" -e "s/@PROJECT_VERSION@/$version/" \
  "$project/checkdigit/version.hpp.in" >"$1/checkdigit/version.hpp"
