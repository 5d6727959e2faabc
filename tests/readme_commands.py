#!/usr/bin/env python3
"""The README's commands of the batch tool, each run as the page shows it, by
bash, in a folder of four files with the programs of BIN_DIR first on PATH
(and at build/release/bin, where the page runs it from the build): each must
end with the status EXAMPLES gives it and print what EXAMPLES shows, and
every line of the page's sh blocks that calls the tool must be in EXAMPLES.

    readme_commands.py README.md BIN_DIR
"""

import json
import os
import re
import subprocess
import sys
import tempfile

# Four files, of which every command reads some: a.txt as the page's JSON
# count shows it, c.txt of valid lines alone, which -l leaves out, and
# numbers.txt with more than ten invalid lines, for -m.
FILES = {
    "a.txt": "123456788\nabc\n12\n",
    "b.txt": "123456789\n123456788\n",
    "c.txt": "123456788\n255885204\n",
    "numbers.txt": "".join(f"{line}\n" for line in (
        "123456780", "123456781", "123456782", "123456783", "255885204", "123456784", "123456785",
        "123456786", "123456787", "12345678x", "123456789", "255885200", "255885201", "123456788",
        "255885202")),
}
INVALID = [number for number in FILES["numbers.txt"].split() if number not in ("255885204", "12345678x", "123456788")]


def objects(text):
    """The JSON values of a text that holds them one after the other."""
    decoder, found, at = json.JSONDecoder(), [], 0
    while text[at:].strip():
        at += len(text[at:]) - len(text[at:].lstrip())
        value, at = decoder.raw_decode(text, at)
        found.append(value)
    return found


def pretty_json_lines(output, _):
    """jq's pretty objects: one for each line of numbers.txt, each with its
    sentence and a malformed line with its reason."""
    found = objects(output)
    assert [(value["line"], value["input"]) for value in found] == list(
        enumerate(FILES["numbers.txt"].split(), 1)), found
    assert all("sentence" in value for value in found), found
    assert found[9]["reason"] == "not-integer-text", found[9]
    assert output.startswith('{\n  "file": "numbers.txt",\n'), output


def malformed_million(output, run):
    assert output == ""
    _, counted, _ = run("checkdigit-batch -c bad.txt")
    assert counted == "valid 0\ninvalid 0\nmalformed 1000000\n", counted


# Each command as the page shows it (its comment aside): its status, and
# either its output or a check of it, given the output and a way to run
# another command where it ran. They run in this order, so that the globs
# see the four files alone: bad.txt is written last.
EXAMPLES = {
    r"printf '123456788\n123456789\n' | build/release/bin/checkdigit-batch": (1, "0\r\n1\r\n"),
    "checkdigit-batch -s invalid,malformed -Hn *.txt": (2, "a.txt:2:abc\na.txt:3:12\nb.txt:1:123456789\n" + "".join(
        f"numbers.txt:{number}:{line}\n" for number, line in enumerate(FILES["numbers.txt"].split(), 1)
        if line in INVALID or line == "12345678x")),
    "checkdigit-batch -c numbers.txt": (2, "valid 2\ninvalid 12\nmalformed 1\n"),
    "checkdigit-batch -ch *.txt": (2, "valid 6\ninvalid 13\nmalformed 3\n"),
    "checkdigit-batch -l *.txt": (0, "a.txt\nb.txt\nnumbers.txt\n"),
    "checkdigit-batch -m 10 -s invalid numbers.txt": (2, "".join(f"{number}\n" for number in INVALID[:10])),
    r"printf '12345678\n' | checkdigit-batch --complete": (0, "123456788\n"),
    "checkdigit-batch --json numbers.txt | jq .": (0, pretty_json_lines),
    "checkdigit-batch --json -c *.txt": (2, '{"file":"a.txt","valid":1,"invalid":0,"malformed":2}\n'
                                         '{"file":"b.txt","valid":1,"invalid":1,"malformed":0}\n'
                                         '{"file":"c.txt","valid":2,"invalid":0,"malformed":0}\n'
                                         '{"file":"numbers.txt","valid":2,"invalid":12,"malformed":1}\n'),
    "checkdigit-batch --lf numbers.txt | grep -c '^1$'": (0, "12\n"),
    # In the text: the codes' CR keeps grep's ^1$ from matching.
    "checkdigit-batch numbers.txt | grep -c '^1$'": (1, "0\n"),
    "checkdigit-batch --generate=3 --seed=1": (0, "255885204\n833987065\n156395433\n"),
    "checkdigit-batch --generate=1000000 --kind=malformed >bad.txt": (0, malformed_million),
}


def page_commands(page):
    """The lines of the page's sh blocks that call the batch tool, without
    their comments."""
    found, inside = [], False
    for line in page.splitlines():
        if line.startswith("```"):
            inside = line == "```sh"
        elif inside and "checkdigit-batch" in line:
            found.append(re.sub(r"\s+# .*$", "", line))
    return found


def main():
    readme, bin_dir = sys.argv[1:]
    page = open(readme, encoding="utf-8").read()
    shown = page_commands(page)
    failures = [f"not in this test's table: {line}" for line in shown if line not in EXAMPLES]
    failures += [f"not on the page: {command}" for command in EXAMPLES if f"`{command}`" not in page
                 and command not in shown]
    with tempfile.TemporaryDirectory() as folder:
        for name, text in FILES.items():
            with open(os.path.join(folder, name), "w", encoding="ascii") as file:
                file.write(text)
        os.makedirs(os.path.join(folder, "build", "release"))
        os.symlink(os.path.abspath(bin_dir), os.path.join(folder, "build", "release", "bin"))
        environment = dict(os.environ, PATH=os.path.abspath(bin_dir) + os.pathsep + os.environ["PATH"])

        def run(command):
            """The command's status and its output, CRs and all."""
            ran = subprocess.run(["bash", "-c", command], cwd=folder, env=environment, capture_output=True,
                                 check=False)
            return ran.returncode, ran.stdout.decode("ascii"), ran.stderr.decode(errors="replace")

        for command, (status, expected) in EXAMPLES.items():
            code, output, errors = run(command)
            if code != status:
                failures.append(f"{command}: status {code}, not {status}: {errors}")
            elif callable(expected):
                try:
                    expected(output, run)
                except AssertionError as error:
                    failures.append(f"{command}: {error}")
            elif output != expected:
                failures.append(f"{command}: printed {output!r}, not {expected!r}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
