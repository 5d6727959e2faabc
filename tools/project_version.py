#!/usr/bin/env python3
"""The project's one version, as <checkdigit/version.h> writes it, for the
builds that run outside CMake (the Python package's build backend, the npm
package's build.sh). As a program it prints the version and a newline."""

import re
from pathlib import Path

VERSION_H = Path(__file__).resolve().parent.parent / "checkdigit" / "include" / "checkdigit" / "version.h"


def project_version(version_h: Path = VERSION_H) -> str:
    """MAJOR.MINOR.PATCH of the header's CHECKDIGIT_VERSION_ macros."""
    text = version_h.read_text()
    parts = [re.search(rf"^#define CHECKDIGIT_VERSION_{part} ([0-9]+)$", text, re.MULTILINE)
             for part in ("MAJOR", "MINOR", "PATCH")]
    if not all(parts):
        raise ValueError(f"{version_h}: no CHECKDIGIT_VERSION_MAJOR, _MINOR and _PATCH")
    return ".".join(part.group(1) for part in parts)


if __name__ == "__main__":
    print(project_version())
