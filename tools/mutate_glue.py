"""Mutation testing of the bindings' C and C++ glue, which no tool of the
registries serves: each mutant is one change of an operator or a constant
in one file (a comparison turned or made strict, && and || swapped, + and -
swapped, a ! dropped, 0 and 1 swapped, another integer one higher, true and
false swapped), outside comments, strings and preprocessor lines. Mutants
are made of COPY, the copy of the checkout's FILE that the mutation build
compiles (cmake/mutable-source.cmake), never of FILE: a run that is killed
leaves the checkout as it was. COPY is written from FILE before the run
(whatever a killed run left in it) and after it, and after each mutant. The
file's targets are built again in BUILD_DIR (a mutant that does not compile
is unviable), and the tests of BUILD_DIR whose names match TESTS run on it,
each by its own command as ctest lists it (so that the run may itself be
one of that tree's tests): a mutant they pass has survived. At the end the
targets are built from FILE's text once more.

The verdict is tools/mutants.py's: a survivor fails unless its line is
marked "equivalent mutants:" with why. Each mutant and its outcome is
written to REPORT, a JSON list.

  mutate_glue.py [--since=COMMIT | --lines=N,...] BUILD_DIR REPORT
                 FILE COPY TARGETS TESTS [FILE COPY TARGETS TESTS]...

TARGETS is a comma-separated list; TESTS a ctest regular expression.
--since=COMMIT makes mutants only of the lines that differ from the files at
COMMIT (git's diff of them), for a file whose whole run is too long for
every change: a mark elsewhere then excuses nothing and fails nothing.
--lines=N,... makes them only of those lines, to run again the survivors of
a whole run once tests are added for them.
"""

import json
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutants import Verdict, marked  # noqa: E402

# What is never mutated: comments, strings and characters, preprocessor
# lines; and the operators that hold one of those mutated below (->, <<, >>,
# ++, --, the compound assignments), taken whole.
SKIPPED = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#[^\n]*(?:\\\n[^\n]*)*'
    r"|->|<<=?|>>=?|\+\+|--|[-+*/%&|^]=|<=>|::",
    re.S | re.M,
)
TOKEN = re.compile(r"<=|>=|==|!=|&&|\|\||[<>+\-!]|\b(?:true|false)\b|\b\d+\b(?![.xXeE])")
SWAPS = {
    "<": ["<="], "<=": ["<"], ">": [">="], ">=": [">"],
    "==": ["!="], "!=": ["=="], "&&": ["||"], "||": ["&&"],
    "+": ["-"], "-": ["+"], "true": ["false"], "false": ["true"],
}
# What a template's < follows.
TEMPLATE = re.compile(r"(?:\btemplate|\w::\w+|\b(?:static|reinterpret|const)_cast)\s*$")
# A binary + or - follows a value; a unary one does not.
VALUE_END = re.compile(r"[\w)\]]\s*$")


def mutants_of(source):
    """Each mutant of `source`: (offset, length, replacement, description)."""
    blanked = SKIPPED.sub(lambda found: " " * len(found.group()), source)
    found = []
    for token in TOKEN.finditer(blanked):
        text, at = token.group(), token.start()
        if text in ("+", "-") and not VALUE_END.search(blanked[max(0, at - 40):at]):
            continue
        if text == "!":
            if blanked[at + 1:at + 2] == "=":
                continue
            found.append((at, 1, "", "! dropped"))
            continue
        if text == "<" and TEMPLATE.search(source[max(0, at - 40):at]):
            continue  # a template's angle bracket
        if text.isdigit():
            value = int(text)
            replacement = {0: "1", 1: "0"}.get(value, str(value + 1))
            found.append((at, len(text), replacement, f"{text} -> {replacement}"))
            continue
        for replacement in SWAPS[text]:
            found.append((at, len(text), replacement, f"{text} -> {replacement}"))
    return found


def tests_of(build, pattern):
    """The commands of the tests of `build` that match `pattern`: (argv,
    working directory, environment)."""
    listed = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                            capture_output=True, text=True).stdout
    found = []
    for test in json.loads(listed)["tests"]:
        if not re.search(pattern, test["name"]):
            continue
        properties = {entry["name"]: entry["value"] for entry in test.get("properties", [])}
        environment = dict(os.environ)
        environment.update(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", []))
        found.append((test["command"], properties.get("WORKING_DIRECTORY", build), environment))
    if not found:
        raise SystemExit(f"{build}: no test matches {pattern}")
    return found


def run(command, directory=None, environment=None, timeout=None):
    try:
        return subprocess.run(command, cwd=directory, env=environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return None


def passes(tests, timeout=None):
    """Whether every test passes: False at the first that fails, None when
    one runs past `timeout`."""
    for command, directory, environment in tests:
        code = run(command, directory, environment, timeout)
        if code != 0:
            return None if code is None else False
    return True


def changed_lines(path, since):
    """The lines of `path` that differ from its text at commit `since`."""
    diff = subprocess.run(["git", "diff", "--no-ext-diff", "-U0", since, "--", os.path.basename(path)],
                          cwd=os.path.dirname(path), check=True, capture_output=True, text=True).stdout
    lines = set()
    for start, count in re.findall(r"^@@ -\S+ \+(\d+)(?:,(\d+))? @@", diff, re.M):
        lines.update(range(int(start), int(start) + (1 if count == "" else int(count))))
    return lines


def write(path, text):
    with open(path, "w", encoding="utf-8") as written:
        written.write(text)


def drive(build, path, copy, targets, pattern, results, lines=None):
    with open(path, encoding="utf-8") as read:
        original = read.read()
    write(copy, original)
    mutants = [(original.count("\n", 0, at) + 1, at, length, replacement, description)
               for at, length, replacement, description in mutants_of(original)]
    mutants = [mutant for mutant in mutants if lines is None or mutant[0] in lines]
    if not mutants:
        return  # nothing to build or to run
    build_command = ["cmake", "--build", build, "--target", *targets]
    tests = tests_of(build, pattern)
    if run(build_command) != 0:
        raise SystemExit(f"{path}: its targets do not build as it is")
    # Each test's time as the file is: the fastest run first on a mutant, so
    # that the one a mutant fails soonest is most often the first.
    took = []
    for test in tests:
        started = time.monotonic()
        if not passes([test]):
            raise SystemExit(f"{path}: {test[0]} fails as it is")
        took.append(time.monotonic() - started)
    tests = [test for _, test in sorted(zip(took, tests), key=lambda pair: pair[0])]
    # A mutant may loop forever: a test gets some times the suite's time.
    limit = 3 * sum(took) + 20
    try:
        for line, at, length, replacement, description in mutants:
            write(copy, original[:at] + replacement + original[at + length:])
            if run(build_command) != 0:
                outcome = "unviable"
            else:
                passed = passes(tests, limit)
                outcome = "timed out" if passed is None else "survived" if passed else "killed"
            results.append({"file": path, "line": line, "mutant": description, "outcome": outcome})
            print(f"{os.path.relpath(path)}:{line}: {description}: {outcome}", flush=True)
    finally:
        write(copy, original)
        run(build_command)


def main(argv):
    since = chosen = None
    if argv and argv[0].startswith("--since="):
        since = argv.pop(0).split("=", 1)[1]
    elif argv and argv[0].startswith("--lines="):
        chosen = {int(line) for line in argv.pop(0).split("=", 1)[1].split(",")}
    if len(argv) < 6 or (len(argv) - 2) % 4:
        print(__doc__, file=sys.stderr)
        return 2
    build, report = argv[0], argv[1]
    # A run ended by SIGTERM (ctest's timeout among them) still puts each
    # copy back, as it leaves its loop.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    results = []
    files = [os.path.abspath(path) for path in argv[2::4]]
    lines = {path: changed_lines(path, since) if since else chosen for path in files}
    for path, copy, targets, tests in zip(files, argv[3::4], argv[4::4], argv[5::4]):
        drive(build, path, copy, targets.split(","), tests, results, lines[path])
    with open(report, "w", encoding="utf-8") as write:
        json.dump(results, write, indent=1)
    verdict = Verdict()
    for result in results:
        if result["outcome"] != "unviable":
            verdict.count(result["file"], result["line"], result["mutant"], result["outcome"])
    unviable = sum(result["outcome"] == "unviable" for result in results)
    print(f"{unviable} unviable mutants, which do not compile")
    if since is None and chosen is None:
        return 0 if verdict.settle(marked(files)) else 1
    return 0 if verdict.settle(marked(files), lines) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
