#!/usr/bin/env python3
"""The extension under concurrent load: THREADS threads (8 unless told), each
on its own connection to one database file, for SECONDS (30), each query
making 100 test numbers with checkdigit_generate and answering them with
checkdigit_is_valid, checkdigit_explain and checkdigit_sentence. Every
answer is checked: each number against what checkdigit-batch made for the
same kind, seed and index, and its answers against its kind. It prints the
throughput, and fails on any error or wrong answer. A benchmark, not a
timed test; SQLite runs a query with the GIL released.

    /usr/bin/python3 sqlite/load.py build/sqlite/sqlite/checkdigit \\
        build/sqlite/bin/checkdigit-batch [THREADS] [SECONDS]
"""

import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

KINDS = ("valid", "invalid", "malformed")
SEEDS = range(10)
COUNT = 100


def made_by_the_batch_tool(batch):
    """{(kind, seed): [number, ...]} as checkdigit-batch --generate makes them."""
    return {(kind, seed): subprocess.run([batch, f"--generate={COUNT}", f"--kind={kind}", f"--seed={seed}"],
                                         check=True, capture_output=True).stdout.decode().split("\n")[:-1]
            for kind in KINDS for seed in SEEDS}


def worker(path, extension, expected, deadline, results, index):
    connection = sqlite3.connect(path, check_same_thread=False)
    connection.enable_load_extension(True)
    connection.load_extension(extension)
    chooser = random.Random(index)
    queries = 0
    try:
        while time.monotonic() < deadline:
            kind, seed = chooser.choice(KINDS), chooser.choice(SEEDS)
            rows = connection.execute(
                "SELECT number, checkdigit_is_valid(number), checkdigit_explain(number),"
                " checkdigit_sentence(number) FROM checkdigit_generate(?, ?, ?)", (COUNT, kind, seed)).fetchall()
            if [number for number, *_ in rows] != expected[kind, seed]:
                raise AssertionError(f"thread {index}: the numbers of {kind} {seed} differ from checkdigit-batch's")
            for number, valid, explanation, sentence in rows:
                if valid != (kind == "valid") or json.loads(explanation)["result"] != kind or \
                        (sentence == "It is a valid number.") != (kind == "valid"):
                    raise AssertionError(f"thread {index}: {number!r} answered {valid}, {explanation}, {sentence}")
            queries += 1
        results[index] = queries
    except Exception as error:  # noqa: BLE001 (each thread's failure is reported by the main thread)
        results[index] = error
    finally:
        connection.close()


def main():
    extension, batch = sys.argv[1], sys.argv[2]
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else 8
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 30
    expected = made_by_the_batch_tool(batch)
    results = [None] * threads
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "load.db")
        sqlite3.connect(path).close()
        deadline = time.monotonic() + seconds
        started = time.monotonic()
        running = [threading.Thread(target=worker, args=(path, extension, expected, deadline, results, index))
                   for index in range(threads)]
        for thread in running:
            thread.start()
        for thread in running:
            thread.join()
        elapsed = time.monotonic() - started
    failures = [result for result in results if not isinstance(result, int)]
    for failure in failures:
        print(failure, file=sys.stderr)
    queries = sum(result for result in results if isinstance(result, int))
    print(f"{threads} threads on their own connections for {elapsed:.1f} s: {queries} queries,"
          f" {queries * COUNT} numbers made and checked, {queries * COUNT / elapsed:,.0f} numbers/s,"
          f" {len(failures)} failed")
    return 1 if failures or queries == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
