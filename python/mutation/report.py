"""Writes what mutmut's run in the current folder came to, as JSON: each
mutant's name, file, line in that file, change and status, for the verdict
(tools/mutants.py mutmut) to read beside the runs in other Pythons.
  python -m report REPORT_JSON   (in the venv, from the folder mutmut ran in)
"""

import ast
import json
import os
import sys

from mutmut.mutation.diff_apply import get_diff_for_mutant
from mutmut.stats import status_by_exit_code
from mutmut.utils.format_utils import mangled_name_from_mutant_name


def spans(source):
    """The lines of each function, its decorators' included, by mutmut's
    names for them: x_name for a function, xǁClassǁname for a method."""
    functions = (ast.FunctionDef, ast.AsyncFunctionDef)

    def span(node):
        return min([node.lineno] + [decorator.lineno for decorator in node.decorator_list]), node.end_lineno

    found = {}
    for node in ast.parse(source).body:
        if isinstance(node, functions):
            found[f"x_{node.name}"] = span(node)
        elif isinstance(node, ast.ClassDef):
            for item in node.body:
                if isinstance(item, functions):
                    found[f"xǁ{node.name}ǁ{item.name}"] = span(item)
    return found


def mutants(path):
    with open(path, encoding="utf-8") as file:
        source = file.read()
    original, functions = [text.strip() for text in source.splitlines()], spans(source)
    with open(os.path.join("mutants", path + ".meta"), encoding="utf-8") as meta:
        codes = json.load(meta)["exit_code_by_key"]
    for name, code in sorted(codes.items()):
        first, last = functions[mangled_name_from_mutant_name(name.rpartition(".")[2])]
        # The diff is of the function alone, with the comments before it:
        # its old lines are found in the function's.
        diff = get_diff_for_mutant(name, path=path).splitlines()
        body = diff[next(i for i, text in enumerate(diff) if text.startswith("@@")) + 1:]
        # A method's lines come without its indent.
        old = [text[1:].strip() for text in body if not text.startswith("+")]
        offset = next(i for i, text in enumerate(t for t in body if not t.startswith("+")) if text.startswith("-"))
        lines = [start + offset for start in range(1, len(original) - len(old) + 2)
                 if original[start - 1:start - 1 + len(old)] == old and first <= start + offset <= last]
        if len(lines) != 1:
            sys.exit(f"{path}: {name}: its lines are found {len(lines)} times in the function")
        added = [text[1:].strip() for text in body if text.startswith("+")]
        yield {"name": name, "path": path, "line": lines[0], "status": status_by_exit_code[code],
               "change": f"{old[offset]} -> {' '.join(added)}"}


def main(report):
    found = []
    for folder, _, files in os.walk("ninecheck"):
        for file in sorted(files):
            path = os.path.join(folder, file)
            if os.path.exists(os.path.join("mutants", path + ".meta")):
                found.extend(mutants(path))
    with open(report, "w", encoding="utf-8") as out:
        json.dump(found, out, indent=1)


if __name__ == "__main__":
    main(sys.argv[1])
