#!/usr/bin/env bash
# The crate's checks, as the rust workflow runs them: the crates that
# Cargo.lock pins, from crates.io once (cargo fetch --locked), then offline
# its tests (the shared case table among them, from CHECKDIGIT_CASES) and
# doc tests with every feature and without, clippy with warnings as errors,
# rustfmt, the documentation with warnings as errors, the package, built on
# its own from the staged sources, and a crate of a user's that depends on
# the packaged crate with its features: it deserializes a Number with
# serde_json, validates a field with the validator crate, and validates
# what it is given.
#   run.sh CARGO_TARGET_DIR
set -euo pipefail
crate=$(cd "$(dirname "$0")/.." && pwd)
export CARGO_TARGET_DIR=$1
cd "$crate"
cargo fetch --locked --quiet
cargo test --offline --locked --all-features
cargo test --offline --locked
cargo clippy --offline --locked --all-targets --all-features -- -D warnings
cargo fmt --check
RUSTDOCFLAGS="-D warnings" cargo doc --offline --locked --no-deps --all-features

# The package builds from what it carries alone.
user=$(mktemp -d)
trap 'rm -rf "$user" "$crate/native"' EXIT
bash "$crate/stage.sh"
cargo package --offline --locked --allow-dirty --quiet
packaged=$CARGO_TARGET_DIR/package/ninecheck-$(sed -n 's/^version = "\(.*\)"$/\1/p' Cargo.toml | head -1)

# A user's crate, away from the project, on the packaged crate. Its lock
# starts from the crate's, so that every crate it takes is one pinned here.
mkdir -p "$user/src"
cp Cargo.lock "$user/"
cat >"$user/Cargo.toml" <<TOML
[package]
name = "user"
version = "0.1.0"
edition = "2021"

[dependencies]
ninecheck = { path = "$packaged", features = ["serde", "validator"] }
serde = { version = "=1.0.230", features = ["derive"] }
serde_json = "=1.0.157"
validator = { version = "=0.21.0", features = ["derive"] }
TOML
cat >"$user/src/main.rs" <<'RUST'
use serde::Deserialize;
use validator::Validate;

#[derive(Deserialize, Validate)]
struct Member {
    number: ninecheck::Number,
    #[validate(custom(function = "ninecheck::validate_number"))]
    spare: String,
}

fn main() {
    let json = r#"{"number": " 123456788 ", "spare": "1234"}"#;
    let member: Member = serde_json::from_str(json).unwrap();
    let errors = member.validate().unwrap_err();
    let told = errors.field_errors()["spare"][0].message.clone().unwrap();
    println!("{} {told}", member.number);
    let refused = serde_json::from_str::<Member>(r#"{"number": "123456789", "spare": ""}"#);
    println!("{}", refused.err().unwrap());
    for number in std::env::args().skip(1) {
        match ninecheck::validate(&number) {
            Ok(compact) => println!("{compact} is valid"),
            Err(error) => println!("{number}: {error}"),
        }
    }
}
RUST
told=$(cd "$user" && cargo run --offline --quiet -- " 123456788" 123456789)
expected=$'123456788 It has 4 characters, and a number has 9.
The check digit is 9 and 8 was expected. at line 1 column 22
123456788 is valid
123456789: The check digit is 9 and 8 was expected.'
[ "$told" = "$expected" ] || { printf 'the user crate said:\n%s\n' "$told" >&2; exit 1; }
echo "rust: tests, clippy, rustfmt, doc, the package and a user's crate on it passed"
