#!/usr/bin/env bash
# The crate's tests under rustc's own coverage instrumentation, for the
# coverage build: each test process writes its counts into PROFILE_DIR, and
# the test programs are listed in PROFILE_DIR/binaries.txt, for llvm-cov to
# read them against the sources. The llvm-cov and llvm-profdata of rustc's
# LLVM are rustup's llvm-tools component.
#   coverage.sh CARGO_TARGET_DIR PROFILE_DIR
set -euo pipefail
crate=$(cd "$(dirname "$0")/.." && pwd)
export CARGO_TARGET_DIR=$1 RUSTFLAGS="-C instrument-coverage"
profiles=$2
mkdir -p "$profiles"
# The case table's program is the coverage build's, whose counts are
# clang's own: it writes them where LLVM_PROFILE_FILE said, and every
# program rustc instrumented (the build script too) into PROFILE_DIR.
cases=$profiles/write_cases.sh
printf '#!/usr/bin/env bash\nLLVM_PROFILE_FILE=%q exec %q\n' "${LLVM_PROFILE_FILE-}" "$CHECKDIGIT_CASES" >"$cases"
chmod +x "$cases"
export CHECKDIGIT_CASES=$cases LLVM_PROFILE_FILE="$profiles/%p-%m.profraw"
cd "$crate"
cargo fetch --locked --quiet
cargo test --offline --locked --all-features --quiet
cargo test --offline --locked --all-features --no-run --message-format=json 2>/dev/null |
  python3 -c 'import json, sys
for line in sys.stdin:
    message = json.loads(line)
    if message.get("reason") == "compiler-artifact" and message["profile"]["test"] and message.get("executable"):
        print(message["executable"])' >"$profiles/binaries.txt"
