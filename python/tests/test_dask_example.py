"""The Dask example on a local cluster of two worker processes, against
checkdigit-batch on the same files."""

import os
import random
import subprocess
import sys
from pathlib import Path

EXAMPLE = Path(__file__).resolve().parent.parent / "examples" / "validate_with_dask.py"


def test_counts_equal_checkdigit_batch(tmp_path):
    generator = random.Random(20261216)
    kinds = [
        lambda: "%09d" % generator.randrange(10**9),
        lambda: "  %09d \r" % generator.randrange(10**9),
        lambda: "9%08d" % generator.randrange(5181000),
        lambda: "".join(generator.choice("0123456789 +$x\t\r") for _ in range(generator.randrange(12))),
    ]
    files = []
    for index in range(4):
        lines = [generator.choice(kinds)() for _ in range(250_000)]
        path = tmp_path / f"numbers-{index}.txt"
        # The last file ends without a line end, after a CR.
        path.write_bytes(("\n".join(lines) + ("\n" if index < 3 else "\r")).encode())
        files.append(str(path))

    batch = subprocess.run([os.environ["CHECKDIGIT_BATCH"], "--count", "-h", *files],
                           capture_output=True, check=False)
    assert batch.returncode in (0, 1, 2), batch.stderr
    example = subprocess.run([sys.executable, str(EXAMPLE), str(tmp_path / "numbers-*.txt")],
                             capture_output=True, check=True, timeout=600)
    assert example.stdout.decode() == batch.stdout.decode()
    assert sum(int(line.split()[1]) for line in example.stdout.decode().splitlines()) == 1_000_000
