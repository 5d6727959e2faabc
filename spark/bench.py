"""Spark in local mode over a cached frame of ROWS test numbers of every
kind: the jar's checkdigit_is_valid in Spark SQL against length(number) = 9,
the least a query that looks at each number costs; and the PySpark column
function, on Arrow batches, against the SQL function. The three queries run
in turn, ROUNDS times; each figure is a median, and each ratio the median of
one round's ratios.

    python spark/bench.py JARS_FOLDER [ROWS [ROUNDS [THREADS]]]   (10000000, 7, 4)

in the suite's venv (build/spark/spark/venv), with the Python package on
PYTHONPATH (build/spark/python).
"""

import os
import statistics
import sys
import time

from pyspark.sql import SparkSession
from pyspark.sql import functions as F

import ninecheck.spark as ns

jars = sys.argv[1]
# What is not given is as the usage line's defaults.
rows, rounds, threads = ([int(value) for value in sys.argv[2:5]] + [10_000_000, 7, 4][len(sys.argv) - 2:])[:3]
os.environ.setdefault("PYSPARK_PYTHON", sys.executable)
spark = (SparkSession.builder.master(f"local[{threads}]")
         .config("spark.jars", f"{jars}/ninecheck-spark.jar,{jars}/ninecheck.jar")
         .config("spark.ui.enabled", "false").config("spark.driver.memory", "4g").getOrCreate())
spark.sparkContext.setLogLevel("ERROR")
ns.register_sql_functions(spark)

# A tenth of the numbers malformed and a fifth invalid, shuffled by their
# index, in as many partitions as threads.
kinds = [("valid", 7), ("invalid", 2), ("malformed", 1)]
parts = [ns.checkdigit_generate(spark, rows * share // 10, kind, seed=3, partitions=threads).select("number")
         for kind, share in kinds]
numbers = parts[0].unionByName(parts[1]).unionByName(parts[2]).orderBy(F.rand(5)).repartition(threads).cache()
print(f"{numbers.count()} numbers cached in {threads} partitions; Spark {spark.version}")
numbers.createOrReplaceTempView("numbers")

queries = {
    "length(number) = 9": lambda: spark.sql("SELECT count_if(length(number) = 9) FROM numbers").first(),
    "checkdigit_is_valid (SQL, Java)": lambda: spark.sql(
        "SELECT count_if(checkdigit_is_valid(number)) FROM numbers").first(),
    "checkdigit_is_valid (PySpark, Arrow)": lambda: numbers.select(
        F.count_if(ns.checkdigit_is_valid("number"))).first(),
}
answers = {name: query()[0] for name, query in queries.items()}
assert answers["checkdigit_is_valid (SQL, Java)"] == answers["checkdigit_is_valid (PySpark, Arrow)"]

times = {name: [] for name in queries}
for _ in range(rounds):
    for name, query in queries.items():
        start = time.perf_counter()
        query()
        times[name].append(time.perf_counter() - start)

floor, sql, arrow = (times[name] for name in queries)
print(f"| query over {rows} rows, local[{threads}] | median | ratio |")
print("|---|---|---|")
print(f"| `count_if(length(number) = 9)` | {statistics.median(floor):.3f} s | 1 |")
print(f"| `count_if(checkdigit_is_valid(number))` in SQL | {statistics.median(sql):.3f} s | "
      f"{statistics.median(s / f for s, f in zip(sql, floor)):.2f}x `length` |")
print(f"| `ninecheck.spark.checkdigit_is_valid` | {statistics.median(arrow):.3f} s | "
      f"{statistics.median(a / s for a, s in zip(arrow, sql)):.2f}x the SQL function |")
spark.stop()
