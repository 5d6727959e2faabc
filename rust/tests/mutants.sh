#!/usr/bin/env bash
# Mutation testing of the crate: cargo-mutants, pinned and installed from
# crates.io into TOOLS_DIR, changes one operator, value or body of the
# crate's code at a time and runs its tests (rust/.cargo/mutants.toml lists
# the mutants left out, each with why it changes nothing a caller sees).
# It exits non-zero when a mutant is missed: a test is missing. The
# mutants are made in place, so nothing else may build the crate meanwhile;
# its report is OUTPUT_DIR/mutants.out.
#   mutants.sh CARGO_TARGET_DIR TOOLS_DIR OUTPUT_DIR
set -euo pipefail
crate=$(cd "$(dirname "$0")/.." && pwd)
export CARGO_TARGET_DIR=$1
tools=$2 out=$3
version=27.1.0
if ! "$tools/bin/cargo-mutants" mutants --version 2>/dev/null | grep -qx "cargo-mutants $version"; then
  cargo install --quiet --locked --version "=$version" --root "$tools" cargo-mutants
fi
cd "$crate"
cargo fetch --locked --quiet
"$tools/bin/cargo-mutants" mutants --in-place --all-features --no-shuffle -o "$out"
