"""Writes the C interface as two files that need nothing else of the tree:
OUT_DIR/checkdigit.h, <checkdigit/checkdigit.h> with the version header in
it, and OUT_DIR/checkdigit.cpp, the C interface's source and the library's
compiled sources (`SOURCES`, one after another) with every header of the
project that they include written into them, once each, in the order the
compiler would first read them. A host package that compiles the C
interface itself (the Go package, the Rust crate) carries these two, as
SQLite's amalgamation is carried, and so builds alone: from a module zip, a
vendored copy or a packaged crate.

With --python it writes instead OUT_DIR/_ninecheck.cpp, the Python
package's compiled module (`PYTHON_SOURCES`: the module, the line reader it
counts ranges with, and the library's compiled sources) in the same way,
for the package's sdist.

    python3 tools/amalgamate.py [--python] OUT_DIR
"""

import pathlib
import re
import sys

PROJECT = pathlib.Path(__file__).resolve().parent.parent
# Where the project's headers are found, as its targets' include paths.
INCLUDE_DIRS = [PROJECT / "capi/include", PROJECT / "checkdigit/include", PROJECT / "numtext/include",
                PROJECT / "lines", PROJECT / "output"]
# The sources of the C interface and of the library it runs on: every
# source of the library's src/, as CMake and the Rust crate compile them.
SOURCES = [PROJECT / "capi/c_interface.cpp"] + sorted((PROJECT / "checkdigit/src").glob("*.cpp"))
PYTHON_SOURCES = [PROJECT / "python/src/_ninecheck.cpp", PROJECT / "lines/reader.cpp",
                  PROJECT / "lines/range.cpp"] + SOURCES[1:]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"\s*(//.*)?$')


def header(name: str, beside: pathlib.Path) -> pathlib.Path:
    """The header `name` as the compiler finds it from a file in `beside`:
    there first, as a quoted include is, then on the include paths."""
    for directory in [beside] + INCLUDE_DIRS:
        if (directory / name).is_file():
            return directory / name
    raise SystemExit(f"amalgamate.py: no header {name} in the project's include paths")


def amalgamated(path: pathlib.Path, written: set) -> str:
    """The text of `path` with each project header it includes written in
    where it is first included, and left out where it is included again."""
    out = []
    for line in path.read_text().splitlines(keepends=True):
        match = INCLUDE.match(line)
        if not match:
            out.append(line)
            continue
        included = header(match.group(1), path.parent)
        if included in written:
            continue
        written.add(included)
        name = included.relative_to(PROJECT)
        out.append(f"// ---- {name} ----\n")
        out.append(amalgamated(included, written))
        out.append(f"// ---- end of {name} ----\n")
    return "".join(out)


def joined(sources: list) -> str:
    """The sources one after another, each project header written in once."""
    written = set()
    return "".join(f"// ---- {source.relative_to(PROJECT)} ----\n" + amalgamated(source, written)
                   for source in sources)


def main() -> None:
    python = sys.argv[1:2] == ["--python"]
    out = pathlib.Path(sys.argv[-1])
    out.mkdir(parents=True, exist_ok=True)
    # Laid out as the files it is made of are, which the formatter holds.
    note = ("// Written by tools/amalgamate.py from the project's C interface and\n"
            "// library: do not edit.\n// clang-format off\n\n")
    c_note = ("/* Written by tools/amalgamate.py from the project's C interface and\n"
              " * library: do not edit. */\n/* clang-format off */\n\n")
    if python:
        (out / "_ninecheck.cpp").write_text(note.replace("C interface and", "Python module and") +
                                            joined(PYTHON_SOURCES))
        return
    (out / "checkdigit.h").write_text(c_note + amalgamated(PROJECT / "capi/include/checkdigit/checkdigit.h", set()))
    (out / "checkdigit.cpp").write_text(note + joined(SOURCES))


if __name__ == "__main__":
    main()
