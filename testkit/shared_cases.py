"""The shared case table for the Python suites (the package's and the SQLite
extension's), read from the program that writes it, CHECKDIGIT_CASES (see
write_cases.cpp): the cases every surface must answer alike."""

import json
import os
import subprocess


def shared_cases():
    """The numbers, each as (bytes, the program's code, the library's
    explanation, its sentence); and the heads, each as (bytes, the digit that
    completes it, or None)."""
    lines = subprocess.run([os.environ["CHECKDIGIT_CASES"]], check=True,
                           capture_output=True).stdout.decode().splitlines()
    numbers, heads = [], []
    for line in lines:
        kind, argument, *answer = line.split(" ")
        if kind == "number":
            numbers.append((bytes.fromhex(argument), int(answer[0]), json.loads(answer[1]),
                            bytes.fromhex(answer[2]).decode()))
        else:
            heads.append((bytes.fromhex(argument), None if answer[0] == "-" else int(answer[0])))
    return numbers, heads
