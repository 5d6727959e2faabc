#!/usr/bin/env bash
# Stages the C interface into native/ as tools/amalgamate.py writes it, the
# two files the Go package carries too, for a crate that `cargo package`
# packs to build on its own, away from the project's tree.
#   stage.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
rm -rf "$here/native"
python3 "$project/tools/amalgamate.py" "$here/native"
