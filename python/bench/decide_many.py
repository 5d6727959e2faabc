#!/usr/bin/env python3
"""decide_many over one million numbers, in one run, against the rule in
plain Python (the closed form, as a user would write it), against calling
decide once per number, and against the C++ checkdigit::Decide loop on
random nine-digit numbers (the library benchmark, run here between the
Python measurements when its path is given).

    PYTHONPATH=build/python/python python3 python/bench/decide_many.py \
        [build/bench/bench/checkdigit_library_bench]
"""

import json
import random
import subprocess
import sys
import tempfile

import numpy as np

import ninecheck
from timing import best_of

TERMS = [[0 if (d + 9 - i) % 10 == 0 else 1 + ((((d + 9 - i) % 10) << (9 - i)) - 1) % 9
          for d in range(10)] for i in range(1, 9)]


def plain_python(number):
    """The rule for nine decimal digits, written with plain integers."""
    n = number.strip(" ")
    if len(n) != 9 or not n.isdigit() or not n.isascii():
        return 2
    total = sum(TERMS[i][ord(n[i]) - 48] for i in range(8))
    check = (10 - total % 10) % 10
    found = ord(n[8]) - 48
    block = "900000005" <= n <= "905180008"
    return 0 if found == check or (block and found == (check + 1) % 10) else 1


def main():
    generator = random.Random(4242)
    numbers = ["%09d" % generator.randrange(10**9) for _ in range(1_000_000)]
    fixed = np.array(numbers, dtype="S9")
    expected = ninecheck.decide_many(numbers)
    assert [plain_python(n) for n in numbers[:100_000]] == expected[:100_000].tolist()

    many = best_of(5, lambda: ninecheck.decide_many(numbers))
    many_fixed = best_of(5, lambda: ninecheck.decide_many(fixed))
    one_by_one = best_of(3, lambda: [ninecheck.decide(n) for n in numbers])
    plain = best_of(3, lambda: [plain_python(n) for n in numbers])
    print(f"{len(numbers)} numbers, best of several runs")
    for name, seconds in [("decide_many, list of str", many),
                          ("decide_many, NumPy S9 array", many_fixed),
                          ("[decide(n) for n in numbers]", one_by_one),
                          ("the rule in plain Python", plain)]:
        print(f"{name:32} {seconds * 1e3:8.1f} ms  {seconds / len(numbers) * 1e9:7.1f} ns a number")
    print(f"decide_many is {plain / many:.0f}x faster than plain Python (list), "
          f"{plain / many_fixed:.0f}x (array)")
    if len(sys.argv) > 1:
        with tempfile.NamedTemporaryFile(suffix=".json") as report:
            subprocess.run([sys.argv[1], "--benchmark_filter=^Decide/digits$",
                            f"--benchmark_out={report.name}", "--benchmark_out_format=json"],
                           check=True, capture_output=True)
            run = json.load(report)["benchmarks"][0]
        decide_ns = run["cpu_time"] * {"ns": 1, "us": 1e3}[run["time_unit"]]
        print(f"against the C++ Decide loop ({decide_ns:.1f} ns a number): "
              f"{many / len(numbers) * 1e9 / decide_ns:.1f}x (list), "
              f"{many_fixed / len(numbers) * 1e9 / decide_ns:.1f}x (array)")


if __name__ == "__main__":
    main()
