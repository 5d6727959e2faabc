"""The shared case table for the Python suites (the package's and the SQLite
extension's), read from the program that writes it, CHECKDIGIT_CASES (see
write_cases.cpp): the cases every surface must answer alike."""

import functools
import json
import os
import subprocess


@functools.cache
def _lines():
    return subprocess.run([os.environ["CHECKDIGIT_CASES"]], check=True,
                          capture_output=True).stdout.decode().splitlines()


def shared_cases():
    """The numbers, each as (bytes, the program's code, the library's
    explanation, its sentence); and the heads, each as (bytes, the digit that
    completes it, or None, the library's sentence of that)."""
    numbers, heads = [], []
    for line in _lines():
        kind, argument, *answer = line.split(" ")
        if kind == "number":
            numbers.append((bytes.fromhex(argument), int(answer[0]), json.loads(bytes.fromhex(answer[1])),
                            bytes.fromhex(answer[2]).decode()))
        elif kind == "head":
            heads.append((bytes.fromhex(argument), None if answer[0] == "-" else int(answer[0]),
                          bytes.fromhex(answer[1]).decode()))
    return numbers, heads


def generated_cases():
    """The library's test numbers: {(kind, seed): [bytes of number 0, 1, ...]}."""
    generated = {}
    for line in _lines():
        fields = line.split(" ")
        if fields[0] == "generated":
            _, kind, seed, index, number = fields
            numbers = generated.setdefault((kind, int(seed)), [])
            assert int(index) == len(numbers)
            numbers.append(bytes.fromhex(number))
    return generated


def sql_functions():
    """The functions every database extension has, by name, as
    sql_functions.txt beside this file lists them."""
    listed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sql_functions.txt")
    with open(listed, encoding="ascii") as names:
        return sorted(line.strip() for line in names if line.strip() and not line.startswith("#"))
