"""The answers for PySpark DataFrames, on Arrow batches.

Each ``checkdigit_*`` function takes a column (a ``Column`` or a column's
name) of strings or binaries and gives a column of the answers, under the
names the database functions and the jar's Spark SQL functions have. They
are Arrow UDFs: Spark hands each Python worker a batch of rows at a time as
an Arrow array, which ``ninecheck.arrow`` decides where it lies. NULL gives
NULL. A column of another type than a string or a binary (a string alone
for ``checkdigit_compact``) fails its task with a ``TypeError`` that names
the type as Spark does::

    from pyspark.sql import SparkSession
    from ninecheck.spark import checkdigit_is_valid

    spark = SparkSession.builder.master("local[4]").getOrCreate()
    frame = spark.createDataFrame([("123456788",), (None,)], "number string")
    frame.select(checkdigit_is_valid("number")).collect()   # True, None

``checkdigit_generate(spark, count, kind, seed)`` is a DataFrame of test
numbers spread over partitions, each of which makes its own range of
indexes, so that the numbers are those of ``checkdigit-batch --generate``.
``register_sql_functions(spark)`` registers the jar's Java functions for
Spark SQL, where the jar ``ninecheck-spark`` is on the session's class path.
"""

from functools import partial
from typing import Optional

try:
    import pyarrow as pa
    import pyarrow.compute as pc
    from pyspark.sql import Column, DataFrame, SparkSession
    from pyspark.sql.functions import arrow_udf
    from pyspark.sql.pandas.types import from_arrow_type
    from pyspark.sql.types import BooleanType, IntegerType, StringType
except ImportError as missing:
    raise ImportError(f"ninecheck.spark needs pyspark 4.1 and pyarrow ({missing}): "
                      "pip install 'ninecheck[spark]'") from missing

import ninecheck
from ninecheck import arrow

__all__ = ["checkdigit_decide", "checkdigit_is_valid", "checkdigit_explain", "checkdigit_sentence",
           "checkdigit_check_digit", "checkdigit_complete", "checkdigit_compact", "checkdigit_generate",
           "register_sql_functions"]


def _texts(values: pa.Array, function: str, binaries: bool = True) -> pa.Array:
    """The batch of a function's column, which Spark hands the UDF whatever
    its type: texts as ``ninecheck.arrow`` reads them, strings alone unless
    ``binaries``; any other type is refused in Spark's names, with why."""
    kind = values.type
    try:
        read = arrow._read_as(kind)
    except TypeError:
        read = None
    binary = read is not None and (pa.types.is_binary(read) or pa.types.is_large_binary(read))
    if read is not None and (binaries or not binary):
        return values
    takes = "a STRING or a BINARY" if binaries else "a STRING"
    why = ""
    if pa.types.is_integer(kind) or pa.types.is_floating(kind) or pa.types.is_decimal(kind):
        why = ": a number is text, and an integer has lost the leading zeros a number may have"
    elif binary:
        why = ": a function has one type of answer, so CAST the binary AS STRING"
    raise TypeError(f"{function} takes {takes}, not {from_arrow_type(kind).simpleString().upper()}{why}")


# Each function's answers for a batch, as Spark's type of them: Spark's own
# integer is 32 bits.
def _decide(numbers: pa.Array) -> pa.Array:
    return pc.cast(arrow.decide(_texts(numbers, "checkdigit_decide")), pa.int32())


def _is_valid(numbers: pa.Array) -> pa.Array:
    return arrow.is_valid(_texts(numbers, "checkdigit_is_valid"))


def _explain(numbers: pa.Array) -> pa.Array:
    return arrow.explain(_texts(numbers, "checkdigit_explain"))


def _sentence(numbers: pa.Array) -> pa.Array:
    return arrow.sentence(_texts(numbers, "checkdigit_sentence"))


def _check_digit(heads: pa.Array) -> pa.Array:
    return pc.cast(arrow.check_digit(_texts(heads, "checkdigit_check_digit")), pa.int32())


def _complete(heads: pa.Array) -> pa.Array:
    return arrow.complete(_texts(heads, "checkdigit_complete"))


def _compact(texts: pa.Array) -> pa.Array:
    # equivalent mutants: None is as false as False.
    return arrow.compact(_texts(texts, "checkdigit_compact", binaries=False))


# The UDFs, with Spark's types of their answers (types, not DDL, which needs
# a session to be read).
_DECIDE = arrow_udf(_decide, IntegerType())
_IS_VALID = arrow_udf(_is_valid, BooleanType())
_EXPLAIN = arrow_udf(_explain, StringType())
_SENTENCE = arrow_udf(_sentence, StringType())
_CHECK_DIGIT = arrow_udf(_check_digit, IntegerType())
_COMPLETE = arrow_udf(_complete, StringType())
_COMPACT = arrow_udf(_compact, StringType())


def checkdigit_decide(number) -> Column:
    """0, 1 or 2 (an ``int``) of each number, exactly as the program."""
    return _DECIDE(number)


def checkdigit_is_valid(number) -> Column:
    """True where ``checkdigit_decide`` is 0, else false."""
    return _IS_VALID(number)


def checkdigit_explain(number) -> Column:
    """The library's JSON object of each number, as a string, byte for byte
    the JSON every surface gives (``from_json`` reads it)."""
    return _EXPLAIN(number)


def checkdigit_sentence(number) -> Column:
    """The library's sentence of why each number is or is not valid."""
    return _SENTENCE(number)


def checkdigit_check_digit(head) -> Column:
    """The digit (an ``int``) that completes each head, eight characters once
    trimmed, into a valid number, the plain one inside the shifted block;
    NULL where no digit does."""
    return _CHECK_DIGIT(head)


def checkdigit_complete(head) -> Column:
    """Each head, trimmed of spaces, followed by its check digit; NULL where
    no digit completes it."""
    return _COMPLETE(head)


def checkdigit_compact(text) -> Column:
    """Each string without its leading and trailing spaces, as the program
    trims its argument."""
    return _COMPACT(text)


def checkdigit_generate(spark: SparkSession, count: int, kind: str = "valid", seed: int = 0, *,
                        partitions: Optional[int] = None) -> DataFrame:
    """A DataFrame of ``count`` test numbers of ``kind`` ("valid", "invalid"
    or "malformed") from the sequence ``seed``, as ``ninecheck.generate``
    makes them: the columns ``index`` (a ``bigint``, 0 to ``count`` - 1) and
    ``number`` (a ``string``), over ``partitions`` partitions (Spark's
    default parallelism when None). Each partition makes the numbers of its
    own range of indexes, so the frame in index order holds the numbers of
    ``checkdigit-batch --generate=COUNT --kind KIND --seed SEED``."""
    # Refused here, as generate refuses them, before Spark runs anything.
    # equivalent mutants: a check that makes one number refuses the same.
    ninecheck.generate(0, kind, seed)
    if not isinstance(count, int) or not 0 <= count < 2**63:
        raise ValueError(f"count must be an int from 0 to 2**63 - 1, not {count!r}")
    return spark.range(count, numPartitions=partitions).mapInArrow(partial(_made, kind=kind, seed=seed),
                                                                   "index bigint, number string")


def _made(batches, kind, seed):
    """The batches of (index, number) of the batches of indexes: spark.range
    gives each partition a run of consecutive indexes, in order, so a
    batch's numbers start at its first index."""
    for batch in batches:
        indexes = batch.column(0)
        # equivalent mutants: an empty batch makes no numbers from any first.
        first = indexes[0].as_py() if len(indexes) else 0
        numbers = ninecheck.generate(len(indexes), kind, seed, first=first)
        yield pa.RecordBatch.from_arrays([indexes, pa.array(numbers, pa.string())], ["index", "number"])


def register_sql_functions(spark: SparkSession) -> None:
    """Registers the jar's functions in the session under their names, for
    ``spark.sql`` and ``call_function``: Catalyst expressions, which Spark
    checks as it analyses a query and runs in the JVM, with no Python
    worker. The jars ``ninecheck-spark`` and ``ninecheck`` must be on the
    session's class path (``spark.jars``, ``--jars`` or ``--packages``), and
    the session must be a classic one, not Spark Connect's."""
    spark._jvm.org.example.ninecheck.spark.Functions.register(spark._jsparkSession)
