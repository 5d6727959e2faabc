#!/usr/bin/env python3
"""Count the valid, invalid and malformed lines of text files with Dask.

    validate_with_dask.py FILE_OR_GLOB... [--scheduler ADDRESS]

Each file holds one number per line. The lines are read with
dask.bag.read_text and decided with checkdigit.decide_many, one call per
partition, on a distributed cluster: a LocalCluster of two worker processes,
or the scheduler at ADDRESS. Lines are split as checkdigit-batch splits
them: at LF, a CR right before it (or at the very end of a file) belonging
to the line end. Prints one "NAME COUNT" line for each result.
"""

import argparse

import dask.bag
import numpy as np
from distributed import Client, LocalCluster

import checkdigit

NAMES = ("valid", "invalid", "malformed")


def count_partition(lines):
    # Latin-1 maps each byte to one character, so encoding gives the bytes
    # of the file back exactly.
    numbers = []
    for line in lines:
        number = line.encode("latin-1")
        if number.endswith(b"\n"):
            number = number[:-1]
        if number.endswith(b"\r"):
            number = number[:-1]
        numbers.append(number)
    return [np.bincount(checkdigit.decide_many(numbers), minlength=3)]


def count(paths, client):
    lines = dask.bag.read_text(paths, encoding="latin-1", linedelimiter="\n")
    return client.compute(lines.map_partitions(count_partition).sum()).result()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="+", metavar="FILE_OR_GLOB")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running scheduler; default: two local workers")
    arguments = parser.parse_args()
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    with client:
        counts = count(arguments.paths, client)
    for name, number in zip(NAMES, counts):
        print(name, int(number))


if __name__ == "__main__":
    main()
