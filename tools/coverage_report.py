"""The coverage reports of the coverage build, one a language, from what
each language's tool wrote while the tests ran: a table by file of what was
counted (code, branches, lines, statements, functions: what each tool
counts), and the check that everything counted in the files held to full
coverage ran. Each report is BUILD_DIR/coverage/LANGUAGE.md; the one table
of their totals is printed and written to BUILD_DIR/coverage/summary.md.

A thing that no test can reach is marked in the source by "not covered:"
and why, at the end of its line or in the comment right above that line;
a mark excuses one thing on its line (see marks_of), the report lists each
with its reason, nothing else is let off, and a mark that excuses nothing
fails the report.

  coverage_report.py BUILD_DIR SOURCE_DIR LLVM_COV LLVM_PROFDATA LANGUAGE...

LANGUAGE is cxx (the C and C++ of every target, by llvm-cov), python
(coverage.py), js (c8), go (go test's statements), java (JaCoCo) or rust
(rustc's instrumentation, read by the llvm-cov of rustc's LLVM). Exits 1
when a held file has anything untaken and unmarked, or a mark that excuses
nothing, or a language measured nothing.
"""

import glob
import json
import os
import re
import subprocess
import sys
from xml.etree import ElementTree

# The files held to every branch taken: the library, the C interface and
# each binding's mapping of its host's values to bytes and back. Every
# other measured file is reported, not held.
HELD = [
    re.compile(pattern)
    for pattern in (
        r"^checkdigit/include/",
        r"^checkdigit/src/",
        r"^numtext/include/",
        r"^capi/",
        r"^sqlite/checkdigit_sqlite\.c$",
        r"^duckdb/checkdigit_duckdb\.c$",
        r"^java/native/",
        r"^python/src/",
        r"^python/ninecheck/",
        r"^js/src/",
        r"^go/[^/]+\.go$",
        r"^java/src/main/",
        r"^java/validation/src/main/",
        r"^postgres/checkdigit_postgres\.cpp$",
        r"^rust/src/",
    )
]
MARK = "not covered:"
COMMENT = re.compile(r"^\s*(//|#|/?\*)")


def held(path):
    return any(pattern.search(path) for pattern in HELD)


def marks_of(lines, mark=MARK):
    """The marks of a file's lines: {line: reason}, each for the line that
    ends in `mark` ("not covered:") and why, or for the line right below a
    comment that says it. A mark excuses one thing on its line: a branch not taken,
    code never run (which may start on the line below it), or both when the
    branch is the one way to that code."""
    marks = {}
    block = []
    for number, text in enumerate(lines, 1):
        if COMMENT.match(text):
            block.append(COMMENT.sub("", text).strip())
            continue
        joined = " ".join(block)
        if mark in text:
            marks[number] = tidy(text.split(mark, 1)[1])
        elif mark in joined:
            marks[number] = tidy(joined.split(mark, 1)[1])
        block = []
    return marks


def tidy(reason):
    return " ".join(reason.replace("*/", "").split())


class Report:
    def __init__(self, language, what, source_dir):
        self.language = language
        self.what = what  # what is counted: "branches and lines", or Go's "statements"
        self.source_dir = source_dir
        self.files = {}  # path: [taken, total, untaken [(line, what, copy, code)]]

    def count(self, path, line, what, taken, copy="", code=False):
        """One branch, or one piece of code (`code`), of the function
        `copy` (a template's copies are each a function of its own)."""
        entry = self.files.setdefault(path, [0, 0, []])
        entry[1] += 1
        if taken:
            entry[0] += 1
        else:
            entry[2].append((line, what, copy, code))

    def settle(self, path):
        """The untaken of `path` split into those its marks excuse, with
        their reasons, and the rest; and the marks that excuse nothing."""
        with open(os.path.join(self.source_dir, path), encoding="utf-8") as source:
            marks = marks_of(source.read().splitlines())
        used = set()
        excused, failed = [], []
        for line, what, copy, code in sorted(self.files[path][2]):
            # Code may start on the line below the branch that leads to it.
            at = line if line in marks or not code else line - 1
            if at in marks and (at, copy, code) not in used:
                used.add((at, copy, code))
                excused.append((line, what, marks[at]))
            else:
                failed.append((line, what))
        unused = sorted(set(marks) - {at for at, _, _ in used})
        return excused, failed, unused

    def totals(self):
        marked = sum(len(self.settle(path)[0]) for path in self.files if self.files[path][2])
        return [sum(entry[0] for entry in self.files.values()), marked,
                sum(entry[1] for entry in self.files.values())]

    def write(self, report):
        """Writes the report; the untaken of held files, and their marks
        that excuse nothing."""
        rows, failures, listed = [], [], []
        for path in sorted(self.files):
            taken, total, untaken = self.files[path]
            excused, failed, unused = self.settle(path) if untaken or held(path) else ([], [], [])
            rows.append(f"| `{path}` | {taken} | {len(excused)} | {total} | {'held' if held(path) else ''} |")
            listed += [f"- `{path}:{line}` ({what}): {reason}" for line, what, reason in excused]
            if held(path):
                failures += [f"{path}:{line}: {what}" for line, what in failed]
                failures += [f"{path}:{line}: marked, but nothing there is left untaken" for line in unused]
        taken, marked, total = self.totals()
        lines = [
            f"# {self.language}: {self.what} taken by the tests",
            "",
            f"{taken} of {total} taken ({percent(taken, total)}), and {marked} marked as ones no test can take.",
            "Every branch and line of a held file must be taken or marked.",
            "",
            f"| file | taken | marked | {self.what} | |",
            "|---|---|---|---|---|",
            *rows,
            "",
            "## Marked as ones no test can take",
            "",
            *(listed or ["None."]),
            "",
            "## Held, and not taken",
            "",
            *([f"- `{failure}`" for failure in failures] or ["None."]),
        ]
        with open(report, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        return failures


def percent(part, whole):
    return f"{100 * part / whole:.1f}%" if whole else "none"


def relative(path, source_dir, staged=()):
    """The path of a measured file in the source tree, or None for a file
    that is not the project's. `staged` maps a folder of copies (the npm
    package's modules) to the folder of their sources."""
    path = os.path.realpath(path)
    for copies, sources in staged:
        copies = os.path.realpath(copies) + os.sep
        if path.startswith(copies):
            path = os.path.join(os.path.realpath(source_dir), sources, path[len(copies):])
    root = os.path.realpath(source_dir) + os.sep
    return path[len(root):] if path.startswith(root) else None


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def cxx(build_dir, source_dir, llvm_cov, llvm_profdata):
    """The code and branches of every instrumented program and library, as
    llvm-cov exports them."""
    profiles = glob.glob(os.path.join(build_dir, "coverage", "profiles", "*.profraw"))
    merged = os.path.join(build_dir, "coverage", "merged.profdata")
    run([llvm_profdata, "merge", "-sparse", "-o", merged, *profiles])
    # The llvm-objdump of the same LLVM as llvm-cov, beside it.
    objdump = os.path.join(os.path.dirname(llvm_cov), os.path.basename(llvm_cov).replace("llvm-cov", "llvm-objdump"))
    objects = []
    for folder, folders, files in os.walk(build_dir):
        # Not Rust's programs, which llvm-cov of rustc's LLVM reads (rust below).
        folders[:] = [name for name in folders
                      if name not in ("coverage", "install-test", "CMakeFiles", "coverage-target")]
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path) and (os.access(path, os.X_OK) or ".so" in name
                                             or name.endswith(".duckdb_extension")):
                with open(path, "rb") as file:
                    if file.read(4) == b"\x7fELF" and "__llvm_covmap" in run([objdump, "-h", path]):
                        objects.append(path)
    report = Report("C and C++", "code and branches", source_dir)
    # The project's own sources, and not its tests.
    count_functions(report, export(llvm_cov, merged, objects), source_dir,
                    lambda path: not re.match(r"^(tests|fuzz|bench|testkit)/", path))
    return report


def export(llvm_cov, merged, objects):
    command = [llvm_cov, "export", "-skip-expansions", "-instr-profile", merged, objects[0]]
    command += [argument for path in objects[1:] for argument in ("-object", path)]
    return json.loads(run(command))


def count_functions(report, exported, source_dir, counted, by_name=True):
    """Counts the code and branches of each function that llvm-cov
    exported, in the files `counted(path)` takes: code never run as one,
    each way of a branch of code that ran as one. A function is known by
    its name, so that a template's copies are each a function of its own,
    or else (`by_name` false: Rust, which names a crate's functions apart in
    each program it builds the crate into) by where it starts. One in many
    programs (a function of a header) is run when any of them ran it."""
    # {function: {(file, kind, line, column, end line, end column): count}}
    functions = {}
    for data in exported["data"]:
        for function in data["functions"]:
            paths = function["filenames"]
            start = function["regions"][0] if function["regions"] else [0, 0]
            # The Go package's copy of the library is its own file: its
            # functions are apart from the library's of the same names.
            counts = functions.setdefault((function["name"], paths[0]) if by_name else (paths[0], start[0], start[1]),
                                          {})
            for region in function["regions"]:
                line, column, end_line, end_column, count, file, _, kind = region[:8]
                if kind == 0:  # code, not a gap or a skipped region
                    key = (paths[file], "code", line, column, end_line, end_column)
                    counts[key] = max(counts.get(key, 0), count)
            for branch in function.get("branches", []):
                line, column, end_line, end_column, true, false, file = branch[:7]
                for way, count in (("true", true), ("false", false)):
                    key = (paths[file], way, line, column, end_line, end_column)
                    counts[key] = max(counts.get(key, 0), count)
    for name, counts in sorted(functions.items(), key=str):
        # A copy of a template made for a type of a test's own (one local
        # to its body) is the test's, not the library's.
        if "_Test8TestBody" in str(name):
            continue
        regions = [key for key in counts if key[1] == "code"]
        # A function never run is told once, at its start.
        first = min(regions, key=lambda key: (key[2], key[3]), default=None)
        if first is not None and counts[first] == 0:
            path = relative(first[0], source_dir)
            if path is not None and counted(path):
                report.count(path, first[2], "function never run", False, copy=name, code=True)
            continue
        unrun = [key for key in regions if counts[key] == 0]

        def within(key, outer):
            return outer is not key and outer[0] == key[0] and (outer[2], outer[3]) <= (key[2], key[3]) \
                and (key[4], key[5]) <= (outer[4], outer[5])

        for key, count in sorted(counts.items()):
            file, way, line, column, end_line, _ = key
            path = relative(file, source_dir)
            if path is None or not counted(path):
                continue
            # What lies in code never run is told by that code alone.
            if any(within(key, outer) for outer in unrun):
                continue
            what = f"lines {line} to {end_line} never run" if way == "code" else f"column {column}, {way} not taken"
            report.count(path, line, what, count > 0, copy=name, code=way == "code")


def rust(build_dir, source_dir):
    """The crate's code, as rustc's instrumentation counted it in the test
    programs that rust/tests/coverage.sh lists, read by the llvm-cov and
    llvm-profdata of rustc's own LLVM (rustup's llvm-tools)."""
    folder = os.path.join(build_dir, "coverage", "rust")
    host = re.search(r"^host: (\S+)$", run(["rustc", "-vV"]), re.M).group(1)
    tools = os.path.join(run(["rustc", "--print", "sysroot"]).strip(), "lib", "rustlib", host, "bin")
    merged = os.path.join(folder, "merged.profdata")
    run([os.path.join(tools, "llvm-profdata"), "merge", "-sparse", "-o", merged,
         *glob.glob(os.path.join(folder, "*.profraw"))])
    with open(os.path.join(folder, "binaries.txt"), encoding="utf-8") as listed:
        binaries = listed.read().split()
    report = Report("Rust", "code and functions", source_dir)
    count_functions(report, export(os.path.join(tools, "llvm-cov"), merged, binaries), source_dir,
                    lambda path: path.startswith("rust/src/"), by_name=False)
    return report


def python(build_dir, source_dir):
    """coverage.py's branches, and the lines of no branch (as the body of
    an except clause is), each a path of its own."""
    rc = os.path.join(build_dir, "coverage", "python.rc")
    measured = os.path.join(build_dir, "coverage", "python.json")
    run([sys.executable, "-m", "coverage", "combine", f"--rcfile={rc}", "--keep", "-q"])
    run([sys.executable, "-m", "coverage", "json", f"--rcfile={rc}", "-o", measured, "-q"])
    with open(measured, encoding="utf-8") as file:
        files = json.load(file)["files"]
    report = Report("Python", "branches and lines", source_dir)
    for name, file in files.items():
        path = relative(name, source_dir)
        if path is None:
            continue
        report.files.setdefault(path, [0, 0, []])
        branched = {source for source, _ in file["executed_branches"] + file["missing_branches"]}
        for taken, key in ((True, "executed_branches"), (False, "missing_branches")):
            for source, target in file[key]:
                report.count(path, source, f"to line {target}" if target > 0 else "to the exit", taken)
        for taken, key in ((True, "executed_lines"), (False, "missing_lines")):
            for line in file[key]:
                if line not in branched:
                    report.count(path, line, "line", taken)
    return report


def js(build_dir, source_dir):
    """c8's branches of the npm package's modules, as Node.js ran them, each
    mapped from its built copy to its source."""
    dist = os.path.join(build_dir, "js", "dist")
    out = os.path.join(build_dir, "coverage", "c8")
    c8 = os.path.join(source_dir, "js", "node_modules", ".bin", "c8")
    includes = [f"--include={name}" for name in ("heap.js", "decide.js", "validate.js", "generate.js", "index.js")]
    run([c8, "report", f"--temp-directory={os.path.join(build_dir, 'coverage', 'js')}", "--reporter=json",
         f"--report-dir={out}", *includes], cwd=dist)
    with open(os.path.join(out, "coverage-final.json"), encoding="utf-8") as file:
        files = json.load(file)
    report = Report("JavaScript", "branches, statements and functions", source_dir)
    for name, file in files.items():
        path = relative(name, source_dir, [(dist, os.path.join("js", "src"))])
        if path is None:
            continue
        report.files.setdefault(path, [0, 0, []])
        for key, counts in file["b"].items():
            branch = file["branchMap"][key]
            for index, count in enumerate(counts):
                location = branch["locations"][index] if index < len(branch["locations"]) else branch["loc"]
                report.count(path, location["start"]["line"], f"{branch['type']} {index}", count > 0)
        for key, count in file["s"].items():
            report.count(path, file["statementMap"][key]["start"]["line"], "statement never run", count > 0,
                         code=True)
        for key, count in file["f"].items():
            function = file["fnMap"][key]
            report.count(path, function["loc"]["start"]["line"], f"function {function['name']} never run", count > 0,
                         copy=key, code=True)
    return report


def go(build_dir, source_dir):
    """Go counts statements, not branches: each block of its profile."""
    report = Report("Go", "statements", source_dir)
    blocks = {}
    with open(os.path.join(build_dir, "coverage", "go.out"), encoding="utf-8") as file:
        for line in file:
            found = re.match(r"^example\.org/ninecheck/([^/]+?):(\d+)\.\d+,\d+\.\d+ (\d+) (\d+)$", line.strip())
            if found:
                name, start, statements, count = found.groups()
                name = f"go/{name}"
                taken, _ = blocks.get((name, int(start)), (False, 0))
                blocks[(name, int(start))] = (taken or int(count) > 0, int(statements))
    for (name, start), (taken, statements) in sorted(blocks.items()):
        for _ in range(statements):
            report.count(name, start, "statements", taken)
    return report


def java(build_dir, source_dir):
    """JaCoCo's branches, lines of no branch and methods of the Java code,
    by line, from each artifact's report: the library's and the
    constraint's."""
    report = Report("Java", "branches, lines and methods", source_dir)
    for build, sources in (("maven", "java/src/main/java"), ("validation", "java/validation/src/main/java")):
        measured = ElementTree.parse(os.path.join(build_dir, "java", build, "site", "jacoco", "jacoco.xml"))
        for package in measured.getroot().iter("package"):
            for source in package.iter("sourcefile"):
                path = f"{sources}/{package.get('name')}/{source.get('name')}"
                for line in source.iter("line"):
                    for taken, count in ((True, int(line.get("cb"))), (False, int(line.get("mb")))):
                        for _ in range(count):
                            report.count(path, int(line.get("nr")), "branch", taken)
                    if int(line.get("cb")) + int(line.get("mb")) == 0:
                        report.count(path, int(line.get("nr")), "line never run", int(line.get("ci")) > 0, code=True)
            for type_ in package.iter("class"):
                path = f"{sources}/{package.get('name')}/{type_.get('sourcefilename')}"
                for method in type_.iter("method"):
                    counter = next(counter for counter in method.iter("counter") if counter.get("type") == "METHOD")
                    report.count(path, int(method.get("line", 0)), f"method {method.get('name')} never run",
                                 counter.get("covered") == "1", copy=method.get("name") + method.get("desc"),
                                 code=True)
    return report


def main(argv):
    if len(argv) < 6:
        raise SystemExit(__doc__)
    build_dir, source_dir, llvm_cov, llvm_profdata, *languages = argv[1:]
    makers = {
        "cxx": lambda: cxx(build_dir, source_dir, llvm_cov, llvm_profdata),
        "python": lambda: python(build_dir, source_dir),
        "js": lambda: js(build_dir, source_dir),
        "go": lambda: go(build_dir, source_dir),
        "java": lambda: java(build_dir, source_dir),
        "rust": lambda: rust(build_dir, source_dir),
    }
    failed = []
    table = ["| language | taken | marked | of | report |", "|---|---|---|---|---|"]
    for language in languages:
        report = makers[language]()
        out = os.path.join(build_dir, "coverage", f"{language}.md")
        failed += [f"{out}: {failure}" for failure in report.write(out)]
        taken, marked, total = report.totals()
        if total == 0:
            failed.append(f"{out}: {report.language} measured nothing")
        table.append(f"| {report.language} | {taken} {report.what} ({percent(taken, total)}) | {marked} | {total} |"
                     f" `coverage/{language}.md` |")
    with open(os.path.join(build_dir, "coverage", "summary.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(table) + "\n")
    print("\n".join(table))
    for failure in failed:
        print(failure, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
