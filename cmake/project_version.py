#!/usr/bin/env python3
"""The project's one version, as project() in the top CMakeLists.txt names it,
for the builds that run outside CMake (the Python package's setup.py, the npm
package's build.sh). As a program it prints the version and a newline."""

import re
from pathlib import Path

CMAKE_LISTS = Path(__file__).resolve().parent.parent / "CMakeLists.txt"


def project_version(cmake_lists: Path = CMAKE_LISTS) -> str:
    """The VERSION of project(checkdigit ...), however the call is laid out."""
    text = re.sub(r"#[^\n]*", "", cmake_lists.read_text())  # no comments
    call = re.search(r"\bproject\s*\(\s*checkdigit\b([^)]*)\)", text)
    version = call and re.search(r"\bVERSION\s+([0-9]+(?:\.[0-9]+)*)", call.group(1))
    if not version:
        raise ValueError(f"{cmake_lists}: no project(checkdigit VERSION ...)")
    return version.group(1)


if __name__ == "__main__":
    print(project_version())
