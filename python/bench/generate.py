#!/usr/bin/env python3
"""ninecheck.generate of ten million valid numbers, as a NumPy array, in one run, against the
C++ library making as many through checkdigit-batch --generate with its
output on /dev/null; the best of three runs of each, wall time.

    PYTHONPATH=build/python/python python3 python/bench/generate.py \
        build/bench/bin/checkdigit-batch [COUNT]
"""

import subprocess
import sys

import ninecheck
from timing import best_of


def main():
    batch = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    python = best_of(3, lambda: ninecheck.generate(count, as_array=True))
    with open("/dev/null", "wb") as null:
        native = best_of(3, lambda: subprocess.run(
            [batch, f"--generate={count}"], stdout=null, check=True))
    print(f"{count} valid numbers: ninecheck.generate {python:.3f} s, "
          f"checkdigit-batch --generate {native:.3f} s: {python / native:.2f}x the C++ time")


if __name__ == "__main__":
    main()
