"""The verdict of a mutation run: every mutant the tests let through is a
test that is missing, unless it is marked in the source as changing nothing
a caller sees: "equivalent mutants:" and why, at the end of its line or in
the comment right above that line (as coverage's marks are read). A mark
excuses the survivors of its line; a mark that excuses none fails the run
too, so that no mark outlives its reason.

  mutants.py pit SOURCE_ROOT REPORT_XML...
  mutants.py stryker SOURCE_ROOT REPORT_JSON
  mutants.py gremlins MODULE_DIR REPORT_JSON [MODULE_DIR REPORT_JSON]...
  mutants.py mutmut PACKAGE_PARENT REPORT_JSON...

reads PIT's mutations.xml reports of the Java classes under SOURCE_ROOT
(a folder of java/ trees), or Stryker's JSON report of the JavaScript
modules under SOURCE_ROOT (the folder Stryker ran in), or gremlins' JSON
report of each Go module's own .go files, or the reports of mutmut's runs
in each Python that runs part of the Python package's suite (a mutant that
one of them kills is killed), prints the count of
each file's mutants, and exits 1 when a survivor is unmarked or a mark
unused.
"""

import json
import os
import sys
from xml.etree import ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from coverage_report import marks_of  # noqa: E402

MARK = "equivalent mutants:"
# PIT's statuses, as a verdict reads them: KILLED, MEMORY_ERROR and
# RUN_ERROR are killed too.
OUTCOMES = {"SURVIVED": "survived", "NO_COVERAGE": "survived", "TIMED_OUT": "timed out"}
# Stryker's: Killed, and CompileError and RuntimeError (a mutant that breaks
# the module) are killed too.
STRYKER_OUTCOMES = {"Survived": "survived", "NoCoverage": "survived", "Timeout": "timed out"}
# gremlins': KILLED, and NOT VIABLE (a mutant that does not compile).
GREMLINS_OUTCOMES = {"LIVED": "survived", "NOT COVERED": "survived", "TIMED OUT": "timed out"}
# mutmut's: killed, and "segfault" (a mutant that crashes the run) and
# "caught by type check" are killed too; anything else survived, "not
# checked" and "suspicious" among them.
MUTMUT_OUTCOMES = {"killed": "killed", "segfault": "killed", "caught by type check": "killed",
                   "timeout": "timed out"}


class Verdict:
    """The mutants of each file, each with what it came to: "killed",
    "survived", or "timed out" (a killed one, unless its line is marked: a
    mutant of speed alone may time out on a slow run and survive on a fast
    one)."""

    def __init__(self):
        self.files = {}  # path: {line: [(description, outcome)]}

    def count(self, path, line, description, outcome):
        self.files.setdefault(path, {}).setdefault(line, []).append((description, outcome))

    def settle(self, marked_files, only=None):
        """Prints the table and what fails; returns whether nothing does.
        With `only` ({path: lines}), the mutants were made of those lines
        alone: a mark elsewhere is not held to excuse one, and a run of none
        passes."""
        failed = []
        totals = [0, 0, 0]
        print(f"{'file':<70} {'mutants':>8} {'killed':>7} {'listed':>7}")
        for path in sorted(set(self.files) | set(marked_files)):
            lines = self.files.get(path, {})
            with open(path, encoding="utf-8") as source:
                marks = marks_of(source.read().splitlines(), MARK)
            mutants = killed = listed = 0
            for line, found in sorted(lines.items()):
                for description, outcome in found:
                    mutants += 1
                    if outcome == "killed" or (outcome == "timed out" and line not in marks):
                        killed += 1
                    elif line in marks:
                        listed += 1
                    else:
                        failed.append(f"{path}:{line}: survived: {description}")
            for line in sorted(marks):
                if only is not None and line not in only.get(path, ()):
                    continue
                if all(outcome == "killed" for _, outcome in lines.get(line, [("", "killed")])):
                    failed.append(f"{path}:{line}: the mark excuses no survivor")
            print(f"{os.path.relpath(path):<70} {mutants:>8} {killed:>7} {listed:>7}")
            totals = [total + count for total, count in zip(totals, (mutants, killed, listed))]
        print(f"{totals[0]} mutants: {totals[1]} killed, {totals[2]} listed as equivalent, {len(failed)} failing")
        for line in failed:
            print(line)
        return not failed and (totals[0] > 0 or only is not None)


def marked(paths):
    """Those of the source files `paths` that hold a mark."""
    found = set()
    for path in paths:
        with open(path, encoding="utf-8") as source:
            if MARK in source.read():
                found.add(path)
    return found


def pit(root, reports):
    verdict = Verdict()
    sources = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(".java"):
                sources[os.path.relpath(os.path.join(folder, name), root)] = os.path.join(folder, name)
    for report in reports:
        for mutation in ElementTree.parse(report).getroot():
            package = mutation.findtext("mutatedClass").rsplit(".", 1)[0]
            tail = os.path.join(*package.split("."), mutation.findtext("sourceFile"))
            path = next(path for relative, path in sources.items() if relative.endswith(os.sep + tail))
            verdict.count(
                path,
                int(mutation.findtext("lineNumber")),
                f"{mutation.findtext('mutatedMethod')}: {mutation.findtext('description')}",
                OUTCOMES.get(mutation.get("status"), "killed"),
            )
    return verdict.settle(marked(sources.values()))


def stryker(root, report):
    verdict = Verdict()
    with open(report, encoding="utf-8") as read:
        files = json.load(read)["files"]
    for path, found in files.items():
        for mutant in found["mutants"]:
            verdict.count(
                os.path.join(root, path),
                mutant["location"]["start"]["line"],
                f"{mutant['mutatorName']}: {mutant.get('replacement', '')}",
                STRYKER_OUTCOMES.get(mutant["status"], "killed"),
            )
    return verdict.settle(marked(os.path.join(root, path) for path in files))


def gremlins(pairs):
    verdict = Verdict()
    sources = []
    for module, report in pairs:
        with open(report, encoding="utf-8") as read:
            found = json.load(read)
        for file in found.get("files") or []:
            for mutation in file["mutations"]:
                verdict.count(
                    os.path.join(module, file["file_name"]),
                    mutation["line"],
                    f"{mutation['type']} at column {mutation['column']}",
                    GREMLINS_OUTCOMES.get(mutation["status"], "killed"),
                )
        sources += [os.path.join(module, name) for name in os.listdir(module)
                    if name.endswith(".go") and not name.endswith("_test.go")]
    return verdict.settle(marked(sources))


def mutmut(root, reports):
    outcomes = {}
    ranks = ["survived", "timed out", "killed"]
    for report in reports:
        with open(report, encoding="utf-8") as read:
            for mutant in json.load(read):
                outcome = MUTMUT_OUTCOMES.get(mutant["status"], "survived")
                # The run that went furthest against it is the one told.
                if mutant["name"] not in outcomes or ranks.index(outcome) > ranks.index(outcomes[mutant["name"]][1]):
                    outcomes[mutant["name"]] = (mutant, outcome)
    verdict = Verdict()
    for mutant, outcome in outcomes.values():
        verdict.count(os.path.join(root, mutant["path"]), mutant["line"],
                      f"{mutant['change']} ({mutant['status']})", outcome)
    return verdict.settle(marked({os.path.join(root, mutant["path"]) for mutant, _ in outcomes.values()}))


def main(argv):
    if len(argv) >= 3 and argv[0] == "pit":
        return 0 if pit(argv[1], argv[2:]) else 1
    if len(argv) == 3 and argv[0] == "stryker":
        return 0 if stryker(argv[1], argv[2]) else 1
    if len(argv) >= 3 and len(argv) % 2 == 1 and argv[0] == "gremlins":
        return 0 if gremlins(list(zip(argv[1::2], argv[2::2]))) else 1
    if len(argv) >= 3 and argv[0] == "mutmut":
        return 0 if mutmut(argv[1], argv[2:]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
