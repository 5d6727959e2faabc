"""The sparse index's line of a crate, from `cargo metadata --no-deps` of
its packed manifest on standard input, and the crate file's SHA-256: what
cargo publish sends a registry, as the registry writes it into its index.
Dev-dependencies resolve nothing for a crate's users and are left out.

    cargo metadata ... | python3 index_line.py SHA256
"""

import json
import sys

CRATES_IO = "https://github.com/rust-lang/crates.io-index"


def main():
    package = json.load(sys.stdin)["packages"][0]
    dependencies = [{
        "name": dependency["rename"] or dependency["name"],
        "req": dependency["req"],
        "features": dependency["features"],
        "optional": dependency["optional"],
        "default_features": dependency["uses_default_features"],
        "target": dependency["target"],
        "kind": dependency["kind"] or "normal",
        "registry": dependency.get("registry") or CRATES_IO,
        **({"package": dependency["name"]} if dependency["rename"] else {}),
    } for dependency in package["dependencies"] if dependency["kind"] != "dev"]
    line = {
        "name": package["name"],
        "vers": package["version"],
        "deps": dependencies,
        "cksum": sys.argv[1],
        "features": {},
        "features2": package["features"],
        "yanked": False,
        "links": package["links"],
        "rust_version": package["rust_version"],
        "v": 2,
    }
    print(json.dumps(line, separators=(",", ":")))


if __name__ == "__main__":
    main()
