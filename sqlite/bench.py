#!/usr/bin/env python3
"""SELECT count(*) over ten million rows of nine-digit text in SQLite, in
interleaved rounds (medians of five): the bare scan, length(number) = 9,
checkdigit_is_valid(number) of the loaded extension, and the same function
registered from Python by ninecheck.sqlite, on another connection to the
same database file.

    PYTHONPATH=build/python/python /usr/bin/python3 sqlite/bench.py \\
        build/sqlite/sqlite/checkdigit [ROWS]
"""

import os
import sqlite3
import statistics
import sys
import tempfile
import time

import ninecheck.sqlite


def main():
    extension = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "numbers.db")
        loaded = sqlite3.connect(path)
        loaded.enable_load_extension(True)
        loaded.load_extension(extension)
        loaded.execute("CREATE TABLE t (number TEXT)")
        loaded.execute("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?)"
                       " INSERT INTO t SELECT printf('%09d', abs(random()) % 1000000000) FROM c", (rows,))
        loaded.commit()
        registered = sqlite3.connect(path)
        ninecheck.sqlite.register(registered)

        queries = {
            "none (the scan floor)": (loaded, "SELECT count(*) FROM t"),
            "length(number) = 9": (loaded, "SELECT count(*) FROM t WHERE length(number) = 9"),
            "checkdigit_is_valid(number), loaded": (loaded, "SELECT count(*) FROM t WHERE checkdigit_is_valid(number)"),
            "checkdigit_is_valid(number), registered": (
                registered, "SELECT count(*) FROM t WHERE checkdigit_is_valid(number)"),
        }
        counts = {name: connection.execute(sql).fetchone()[0] for name, (connection, sql) in queries.items()}
        assert counts["checkdigit_is_valid(number), loaded"] == counts["checkdigit_is_valid(number), registered"]
        times = {name: [] for name in queries}
        for _ in range(5):
            for name, (connection, sql) in queries.items():
                start = time.perf_counter()
                connection.execute(sql).fetchone()
                times[name].append(time.perf_counter() - start)
    medians = {name: statistics.median(values) for name, values in times.items()}
    length = medians["length(number) = 9"]
    loaded_time = medians["checkdigit_is_valid(number), loaded"]
    print(f"{rows} rows, medians of 5 interleaved rounds")
    for name, seconds in medians.items():
        print(f"{name:42} {seconds * 1000:8.0f} ms  {seconds / length:5.2f}x length()")
    print(f"registered from Python: {medians['checkdigit_is_valid(number), registered'] / loaded_time:.2f}x"
          " the loaded extension")


if __name__ == "__main__":
    main()
