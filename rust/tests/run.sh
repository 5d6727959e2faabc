#!/usr/bin/env bash
# The crate's checks, offline, as the rust workflow runs them: its tests (the
# shared case table among them, from CHECKDIGIT_CASES) and doc tests,
# clippy with warnings as errors, rustfmt, the documentation with warnings
# as errors, a crate of a user's that depends on it by path, and the
# package, built on its own from the staged sources.
#   run.sh CARGO_TARGET_DIR
set -euo pipefail
crate=$(cd "$(dirname "$0")/.." && pwd)
export CARGO_TARGET_DIR=$1
cd "$crate"
cargo test --offline
cargo clippy --offline --all-targets -- -D warnings
cargo fmt --check
RUSTDOCFLAGS="-D warnings" cargo doc --offline --no-deps

# A user's crate, away from the project, that depends on this one by path.
user=$(mktemp -d)
trap 'rm -rf "$user" "$crate/native"' EXIT
mkdir -p "$user/src"
cat >"$user/Cargo.toml" <<TOML
[package]
name = "user"
version = "0.1.0"
edition = "2021"

[dependencies]
ninecheck = { path = "$crate" }
TOML
cat >"$user/src/main.rs" <<'RUST'
fn main() {
    for number in std::env::args().skip(1) {
        match ninecheck::validate(&number) {
            Ok(compact) => println!("{compact} is valid"),
            Err(error) => println!("{number}: {error}"),
        }
    }
}
RUST
told=$(cd "$user" && cargo run --offline --quiet -- " 123456788" 123456789)
expected=$'123456788 is valid\n123456789: The check digit is 9 and 8 was expected.'
[ "$told" = "$expected" ] || { printf 'the user crate said:\n%s\n' "$told" >&2; exit 1; }

# The package builds from what it carries alone.
bash "$crate/stage.sh"
cargo package --offline --allow-dirty --quiet
echo "rust: tests, clippy, rustfmt, doc, a user's crate and the package passed"
