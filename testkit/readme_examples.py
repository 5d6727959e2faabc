#!/usr/bin/env python3
"""Runs the SQL examples of a README as written, through a command line that
takes one statement as its last argument (psql -c, the sqlite3 shell), in
order, so that a statement sees what the ones before it made.

Every line of a ```sql block that holds a statement is run. A statement
followed on its line by `-- ANSWER` must print ANSWER as its first line (on
standard output, or on standard error when it fails, as an error example
does), and the `-- ` lines right below it the lines that follow. Lines that
start with `--` or `.` (the shell's own commands) are not run.

With --typed=PROMPT, each statement is typed instead into the command's
standard input, as a person types it into an interactive shell that shows
PROMPT before each (so that an error reads as the shell tells it there):
what the shell prints before its first prompt, and each line that starts
with the prompt (the statement as typed), are no part of the answer.

    readme_examples.py [--typed=PROMPT] README.md COMMAND [ARGUMENT]...
"""

import re
import subprocess
import sys

ANSWERED = re.compile(r"^(?P<statement>.*;)\s+-- (?P<answer>.*)$")


def examples(path):
    """(statement, [answer lines] or None) of each statement in ```sql blocks."""
    found = []
    inside = False
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.startswith("```"):
            inside = line == "```sql"
            continue
        if not inside or not line.strip():
            continue
        if line.startswith("-- ") and found and found[-1][1] is not None:
            found[-1][1].append(line[3:])
            continue
        if line.startswith(("--", ".")):
            continue
        answered = ANSWERED.match(line)
        if answered:
            found.append((answered["statement"], [answered["answer"]]))
        else:
            found.append((line.strip(), None))
    return found


def typed(prompt, shown):
    """What an interactive shell printed for a statement, without its
    banner and prompts."""
    lines = shown.splitlines()
    first = next((index for index, line in enumerate(lines) if line.startswith(prompt)), len(lines))
    return "".join(line + "\n" for line in lines[first:] if not line.startswith(prompt))


def main():
    arguments = sys.argv[1:]
    prompt = arguments.pop(0).split("=", 1)[1] if arguments and arguments[0].startswith("--typed=") else None
    path, command = arguments[0], arguments[1:]
    statements = examples(path)
    assert statements, f"{path} has no SQL examples"
    failures = 0
    for statement, answer in statements:
        if prompt is None:
            run = subprocess.run(command + [statement], capture_output=True, text=True)
            stdout = run.stdout
        else:
            run = subprocess.run(command, input=statement + "\n", capture_output=True, text=True)
            stdout = typed(prompt, run.stdout)
        printed = (stdout if run.returncode == 0 and not run.stderr else run.stderr).splitlines()
        if answer is None:
            ok = run.returncode == 0 and not run.stderr
        else:
            ok = printed[:len(answer)] == answer
        if not ok:
            failures += 1
            print(f"{path}: {statement}\n  expected {answer}\n  printed  {printed}", file=sys.stderr)
    print(f"{path}: {len(statements) - failures} of {len(statements)} examples as written")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
