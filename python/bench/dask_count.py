#!/usr/bin/env python3
"""ninecheck.dask.count over nine-digit lines in files (ten million in four
by default), in one run: on a LocalCluster of worker processes (one a file
up to the machine's cores, by default), timed from a ready client to the
answer, against the wall time of checkdigit-batch --count -h on the same
files; and the per-range C++ call alone over each whole file, in this
process, in lines a second against the batch tool's. Medians of five runs
each. The lines are test numbers, half of them valid and half invalid,
made by checkdigit-batch --generate.

    PYTHONPATH=build/python/python python3 python/bench/dask_count.py \\
        build/bench/bin/checkdigit-batch [LINES [FILES [WORKERS]]]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from distributed import Client, LocalCluster

import ninecheck.dask
from ninecheck import _ninecheck


def median_seconds(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    batch = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    workers = int(sys.argv[4]) if len(sys.argv) > 4 else min(count, os.cpu_count() or 1)
    each = lines // count // 2  # valid numbers a file, and as many invalid
    total = each * 2 * count
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for index in range(count):
            path = Path(folder) / f"numbers-{index}.txt"
            with path.open("wb") as file:
                for kind in ("valid", "invalid"):
                    subprocess.run([batch, f"--generate={each}", f"--kind={kind}",
                                    f"--seed={index}"], check=True, stdout=file)
            files.append(str(path))
        whole = [(path, 0, Path(path).stat().st_size, Path(path).stat().st_size) for path in files]

        tool = median_seconds(5, lambda: subprocess.run(
            [batch, "--count", "-h", *files], check=False, capture_output=True))
        alone = median_seconds(5, lambda: [_ninecheck.count_range(*task) for task in whole])
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                          dashboard_address=":0", scheduler_kwargs={"dashboard": False}) as cluster, \
                Client(cluster) as client:
            expected = ninecheck.dask.count(files, client)  # warms the workers
            assert sum(expected.values()) == total
            dask_time = median_seconds(5, lambda: ninecheck.dask.count(files, client))

    print(f"{total} lines in {count} files, medians of 5 runs")
    print(f"checkdigit-batch --count -h      {tool:7.3f} s wall  {total / tool / 1e6:6.1f} M lines/s")
    print(f"count_range alone, one process   {alone:7.3f} s       {total / alone / 1e6:6.1f} M lines/s"
          f"  ({tool / alone:.0%} of the batch tool's)")
    print(f"ninecheck.dask.count, {workers} workers  {dask_time:7.3f} s wall  {dask_time / tool:.2f}x the batch tool")


if __name__ == "__main__":
    main()
