#!/usr/bin/env python3
"""decide_many of ten million valid numbers held three ways, in one run: a
pyarrow StringArray (read in place), a NumPy S9 array and a list of str;
each against the C interface's checkdigit_decide_offsets32 called once,
through ctypes, over the StringArray's own buffers. The best of five runs
of each, wall time. Run it in a Python with pyarrow and NumPy.

    PYTHONPATH=build/python/python python3 python/bench/arrow.py \
        build/bench/capi/libcheckdigit.so [COUNT]
"""

import ctypes
import sys

import numpy as np
import pyarrow as pa

import ninecheck
from timing import best_of


def main():
    library = ctypes.CDLL(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    numbers = ninecheck.generate(count, seed=1)
    strings = pa.array(numbers, pa.string())
    fixed = np.array(numbers, dtype="S9")
    _, offsets, data = strings.buffers()
    codes = np.empty(count, dtype=np.int8)
    decide_offsets32 = library.checkdigit_decide_offsets32
    decide_offsets32.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p]
    decide_offsets32.restype = None

    def native():
        decide_offsets32(data.address, offsets.address, count, codes.ctypes.data)

    timed = {
        "C checkdigit_decide_offsets32": best_of(5, native),
        "pyarrow StringArray": best_of(5, lambda: ninecheck.decide_many(strings)),
        "NumPy S9 array": best_of(5, lambda: ninecheck.decide_many(fixed)),
        "list of str": best_of(5, lambda: ninecheck.decide_many(numbers)),
    }
    assert ninecheck.decide_many(strings).to_numpy().tolist() == codes.tolist()
    floor = timed["C checkdigit_decide_offsets32"]
    for name, seconds in timed.items():
        print(f"{name:32} {seconds * 1e9 / count:6.2f} ns a number, {seconds / floor:5.2f}x the C interface")


if __name__ == "__main__":
    main()
