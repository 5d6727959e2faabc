"""The coverage reports of the coverage build, one a language, from what
each language's tool wrote while the tests ran: a table of branches by file,
and the check that every branch of the files held to full coverage is taken
by a test. Each report is BUILD_DIR/coverage/LANGUAGE.md; the one table of
their totals is printed and written to BUILD_DIR/coverage/summary.md.

A branch that no test can take is marked in the source, at the end of its
line or in the comment right above its statement, by "not covered:" and
why; the report lists each with its reason, and nothing else is let off.

  coverage_report.py BUILD_DIR SOURCE_DIR LLVM_COV LLVM_PROFDATA LANGUAGE...

LANGUAGE is cxx (the C and C++ of every target, by llvm-cov), python
(coverage.py), js (c8), go (go test's statements) or java (JaCoCo). Exits 1 when a held
file has a branch untaken, or a language measured nothing.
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
    )
]
MARK = "not covered:"
COMMENT = re.compile(r"^\s*(//|#|/?\*)")


def held(path):
    return any(pattern.search(path) for pattern in HELD)


def reason_at(lines, line):
    """The reason a branch on `line` (1-based) is marked as one no test can
    take: a comment that says "not covered:" and why, at the end of that
    line or in the comment right above its statement. None when there is
    none."""
    if MARK in lines[line - 1]:
        return tidy(lines[line - 1].split(MARK, 1)[1])
    # The comment is above the statement the line is part of.
    while line > 1 and not COMMENT.match(lines[line - 2]) and \
            not re.search(r"[;{}:]\s*$|^\s*$", lines[line - 2]):
        line -= 1
    above = []
    number = line - 1
    while number >= 1 and COMMENT.match(lines[number - 1]):
        above.insert(0, COMMENT.sub("", lines[number - 1]).strip())
        number -= 1
    block = " ".join(above)
    return tidy(block.split(MARK, 1)[1]) if MARK in block else None


def tidy(reason):
    return " ".join(reason.replace("*/", "").split())


class Report:
    def __init__(self, language, what, source_dir):
        self.language = language
        self.what = what  # what is counted: "branches", or Go's "statements"
        self.source_dir = source_dir
        self.files = {}  # path: [taken, marked, total, untaken [(line, what)]]
        self.marked = []  # (path, line, what, reason)

    def count(self, path, line, what, taken):
        entry = self.files.setdefault(path, [0, 0, 0, []])
        entry[2] += 1
        if taken:
            entry[0] += 1
            return
        with open(os.path.join(self.source_dir, path), encoding="utf-8") as source:
            reason = reason_at(source.read().splitlines(), line)
        if reason is None:
            entry[3].append((line, what))
        else:
            entry[1] += 1
            self.marked.append((path, line, what, reason))

    def totals(self):
        return [sum(entry[index] for entry in self.files.values()) for index in range(3)]

    def write(self, report):
        """Writes the report; the untaken branches of held files."""
        rows = []
        failed = []
        for path in sorted(self.files):
            taken, marked, total, untaken = self.files[path]
            rows.append(f"| `{path}` | {taken} | {marked} | {total} | {'held' if held(path) else ''} |")
            if held(path):
                failed += [f"{path}:{line}: {what} not taken" for line, what in sorted(untaken)]
        taken, marked, total = self.totals()
        lines = [
            f"# {self.language}: {self.what} taken by the tests",
            "",
            f"{taken} of {total} taken ({percent(taken, total)}), and {marked} marked as ones no test can take.",
            "Every branch of a held file must be taken or marked.",
            "",
            f"| file | taken | marked | {self.what} | |",
            "|---|---|---|---|---|",
            *rows,
            "",
            "## Marked as ones no test can take",
            "",
        ]
        lines += [f"- `{path}:{line}` ({what}): {reason}" for path, line, what, reason in self.marked] or ["None."]
        lines += ["", "## Held, and not taken", ""]
        lines += [f"- `{failure}`" for failure in failed] or ["None."]
        with open(report, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        return failed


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
    """Every branch of the instrumented programs and libraries, as llvm-cov
    exports them: [line, column, end line, end column, true count, false
    count, ...] for each condition."""
    profiles = glob.glob(os.path.join(build_dir, "coverage", "profiles", "*.profraw"))
    merged = os.path.join(build_dir, "coverage", "merged.profdata")
    run([llvm_profdata, "merge", "-sparse", "-o", merged, *profiles])
    # The llvm-objdump of the same LLVM as llvm-cov, beside it.
    objdump = os.path.join(os.path.dirname(llvm_cov), os.path.basename(llvm_cov).replace("llvm-cov", "llvm-objdump"))
    objects = []
    for folder, folders, files in os.walk(build_dir):
        folders[:] = [name for name in folders if name not in ("coverage", "install-test", "CMakeFiles")]
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path) and (os.access(path, os.X_OK) or ".so" in name
                                             or name.endswith(".duckdb_extension")):
                with open(path, "rb") as file:
                    if file.read(4) == b"\x7fELF" and "__llvm_covmap" in run([objdump, "-h", path]):
                        objects.append(path)
    command = [llvm_cov, "export", "-skip-expansions", "-instr-profile", merged, objects[0]]
    command += [argument for path in objects[1:] for argument in ("-object", path)]
    exported = json.loads(run(command))
    report = Report("C and C++", "branches", source_dir)
    # A function of a header is in every program that uses it: a branch is
    # taken when any of them took it.
    counts = {}
    for data in exported["data"]:
        for file in data["files"]:
            path = relative(file["filename"], source_dir)
            # The project's own sources, and not its tests.
            if path is None or re.match(r"^(tests|fuzz|bench|testkit)/", path):
                continue
            report.files.setdefault(path, [0, 0, 0, []])
            for branch in file.get("branches", []):
                key = (path, branch[0], branch[1])
                true, false = counts.get(key, (0, 0))
                counts[key] = (max(true, branch[4]), max(false, branch[5]))
    for (path, line, column), (true, false) in sorted(counts.items()):
        report.count(path, line, f"column {column}, true", true > 0)
        report.count(path, line, f"column {column}, false", false > 0)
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
        report.files.setdefault(path, [0, 0, 0, []])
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
    report = Report("JavaScript", "branches", source_dir)
    for name, file in files.items():
        path = relative(name, source_dir, [(dist, os.path.join("js", "src"))])
        if path is None:
            continue
        report.files.setdefault(path, [0, 0, 0, []])
        for key, counts in file["b"].items():
            branch = file["branchMap"][key]
            for index, count in enumerate(counts):
                location = branch["locations"][index] if index < len(branch["locations"]) else branch["loc"]
                report.count(path, location["start"]["line"], f"{branch['type']} {index}", count > 0)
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
    """JaCoCo's branches of the Java code, by line, from each artifact's
    report: the library's and the constraint's."""
    report = Report("Java", "branches", source_dir)
    for build, sources in (("maven", "java/src/main/java"), ("validation", "java/validation/src/main/java")):
        measured = ElementTree.parse(os.path.join(build_dir, "java", build, "site", "jacoco", "jacoco.xml"))
        for package in measured.getroot().iter("package"):
            for source in package.iter("sourcefile"):
                path = f"{sources}/{package.get('name')}/{source.get('name')}"
                for line in source.iter("line"):
                    for taken, count in ((True, int(line.get("cb"))), (False, int(line.get("mb")))):
                        for _ in range(count):
                            report.count(path, int(line.get("nr")), "branch", taken)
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
