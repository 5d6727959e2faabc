"""Spark in local mode, four threads: the jar's SQL functions and the
PySpark column functions, each held to the shared case table, NULLs, types
they refuse, a CSV file read with its column as strings, and a million test
numbers made over partitions, held to checkdigit-batch's; and the Java and
the Python functions to each other. Run by run_tests.sh in a venv with
PySpark, over the Python package staged in the build tree."""

import json
import os
import re
import subprocess
import sys

import pyarrow as pa
import pytest
from pyspark.errors import AnalysisException, PythonException
from pyspark.sql import SparkSession
from pyspark.sql import functions as F

import ninecheck
import ninecheck.spark as ns
from shared_cases import shared_cases, sql_functions

NUMBERS, HEADS = shared_cases()
BATCH = os.environ["CHECKDIGIT_BATCH"]
PYTHON = {name: getattr(ns, name) for name in ns.__all__ if name.startswith("checkdigit_")}


@pytest.fixture(scope="module")
def spark():
    os.environ["PYSPARK_PYTHON"] = sys.executable
    session = (SparkSession.builder.master("local[4]").appName("ninecheck-tests")
               .config("spark.jars", ",".join(os.path.join(os.environ["CHECKDIGIT_SPARK_JARS"], jar)
                                              for jar in ("ninecheck-spark.jar", "ninecheck.jar")))
               .config("spark.ui.enabled", "false")
               .config("spark.sql.shuffle.partitions", "4")
               .getOrCreate())
    session.sparkContext.setLogLevel("ERROR")
    ns.register_sql_functions(session)
    yield session
    session.stop()


def _utf8(text):
    try:
        return text.decode()
    except UnicodeDecodeError:
        return None


def _frame(spark, texts):
    """The texts as a frame of one column, "number": strings where every
    text is UTF-8, else binaries; and whether it is binary."""
    binary = any(text is not None and _utf8(text) is None for text in texts)
    rows = [(text if binary or text is None else text.decode(),) for text in texts]
    return spark.createDataFrame(rows, "number binary" if binary else "number string"), binary


def _counted(lines):
    """checkdigit-batch -c of the lines: "valid N\ninvalid N\nmalformed N\n",
    whatever its status says of them."""
    return subprocess.run([BATCH, "-c"], input="".join(line + "\n" for line in lines),
                          capture_output=True, text=True).stdout


def _answers(frame, names):
    """Each function's answers for the column, by the jar's SQL functions and
    by the Python ones, as lists in the frame's order."""
    selected = frame.select(*[F.expr(f"{name}(number)").alias(f"sql_{name}") for name in names],
                            *[PYTHON[name]("number").alias(f"py_{name}") for name in names]).collect()
    return {(way, name): [row[f"{way}_{name}"] for row in selected] for way in ("sql", "py") for name in names}


def test_every_function_of_the_databases_is_here(spark):
    assert sorted(PYTHON) == sql_functions()
    registered = {row[0] for row in spark.sql("SHOW FUNCTIONS LIKE 'checkdigit_*'").collect()}
    assert sorted(registered) == [name for name in sql_functions() if name != "checkdigit_generate"]


@pytest.fixture(params=["CODEGEN_ONLY", "NO_CODEGEN"])
def codegen(spark, request):
    """The SQL functions as Spark runs them: in the code it generates, and
    interpreted."""
    spark.conf.set("spark.sql.codegen.factoryMode", request.param)
    yield request.param
    spark.conf.unset("spark.sql.codegen.factoryMode")


@pytest.mark.parametrize("utf8", [True, False], ids=["strings", "binaries"])
def test_the_case_table_through_sql_and_through_columns(spark, utf8, codegen):
    cases = [case for case in NUMBERS if (_utf8(case[0]) is not None) == utf8]
    frame, _ = _frame(spark, [number for number, *_ in cases])
    names = ["checkdigit_decide", "checkdigit_is_valid", "checkdigit_explain", "checkdigit_sentence"]
    answers = _answers(frame, names)
    for way in ("sql", "py"):
        assert answers[way, "checkdigit_decide"] == [code for _, code, _, _ in cases], way
        assert answers[way, "checkdigit_is_valid"] == [code == 0 for _, code, _, _ in cases], way
        assert [json.loads(text) for text in answers[way, "checkdigit_explain"]] == [
            explanation for _, _, explanation, _ in cases], way
        assert answers[way, "checkdigit_sentence"] == [sentence for *_, sentence in cases], way


def test_strings_are_read_as_their_bytes_whether_or_not_they_are_utf8(spark, codegen):
    # A STRING holds whatever bytes it was given (CAST(binary AS STRING), a
    # text file's bad bytes): every function answers them as the binary of
    # the same bytes.
    texts = [number for number, *_ in NUMBERS] + [head for head, *_ in HEADS]
    frame = spark.createDataFrame([(text,) for text in texts], "number binary").selectExpr(
        "number", "CAST(number AS STRING) AS text")
    names = [name for name in PYTHON if name not in ("checkdigit_generate", "checkdigit_compact")]
    rows = frame.select(*[F.expr(f"{name}(number)") for name in names], *[F.expr(f"{name}(text)") for name in names],
                        *[PYTHON[name]("text") for name in names],
                        F.expr("CAST(checkdigit_compact(text) AS BINARY)"),
                        ns.checkdigit_compact("text").cast("binary")).collect()
    for text, row in zip(texts, rows):
        count = len(names)
        assert list(row[count:2 * count]) == list(row[:count]) == list(row[2 * count:3 * count]), text
        assert row[-2] == row[-1] == text.strip(b" "), text
    explained = spark.sql("SELECT checkdigit_explain(CAST(X'31323334353637FF' AS STRING))").first()[0]
    assert json.loads(explained)["length"] == 8
    # A string of another collation is its bytes too, and compact keeps it.
    collated = spark.sql("SELECT checkdigit_decide(' 123456788' COLLATE UTF8_LCASE),"
                         " checkdigit_compact(' 12 ' COLLATE UTF8_LCASE) AS compact")
    assert tuple(collated.first()) == (0, "12")
    assert collated.schema["compact"].dataType.collation == "UTF8_LCASE"


def test_heads_are_completed_and_texts_compacted(spark):
    heads = [(head, digit) for head, digit, _ in HEADS if _utf8(head) is not None]
    frame, _ = _frame(spark, [head for head, _ in heads])
    answers = _answers(frame, ["checkdigit_check_digit", "checkdigit_complete", "checkdigit_compact"])
    trimmed = [head.decode().strip(" ") for head, _ in heads]
    for way in ("sql", "py"):
        assert answers[way, "checkdigit_check_digit"] == [digit for _, digit in heads], way
        assert answers[way, "checkdigit_complete"] == [
            None if digit is None else text + str(digit) for text, (_, digit) in zip(trimmed, heads)], way
        assert answers[way, "checkdigit_compact"] == trimmed, way
    # A binary head is read by its bytes.
    binary, _ = _frame(spark, [b"\xff" * 8, b" 12345678 "])
    assert binary.selectExpr("checkdigit_check_digit(number)").collect() == [(None,), (8,)]
    assert binary.select(ns.checkdigit_complete("number")).collect() == [(None,), ("123456788",)]


def test_large_strings_are_read_as_strings(spark):
    # Spark hands a UDF Arrow's large strings where the session asks it to.
    spark.conf.set("spark.sql.execution.arrow.useLargeVarTypes", "true")
    try:
        frame = spark.createDataFrame([(" 123456788 ", b"123456789"), ("12345678", b"1")], "number string, blob binary")
        assert frame.select(ns.checkdigit_decide("number"), ns.checkdigit_compact("number"),
                            ns.checkdigit_decide("blob")).collect() == [(0, "123456788", 1), (2, "12345678", 2)]
        with pytest.raises(PythonException, match="checkdigit_compact takes a STRING, not BINARY: a function"):
            frame.select(ns.checkdigit_compact("blob")).collect()
    finally:
        spark.conf.unset("spark.sql.execution.arrow.useLargeVarTypes")


def test_null_gives_null_in_every_function(spark):
    frame = spark.createDataFrame([(None,), ("12345678",)], "number string")
    names = [name for name in PYTHON if name != "checkdigit_generate"]
    answers = _answers(frame, names)
    for (way, name), values in answers.items():
        assert values[0] is None, (way, name)
        assert values[1] is not None, (way, name)
    # A column of NULL's own type too.
    nulls = spark.sql("SELECT NULL AS number")
    assert all(values == [None] for values in _answers(nulls, names).values())


def test_what_is_no_text_is_refused_in_sparks_names(spark):
    # The SQL functions as the query is analysed, with Spark's own error;
    # the PySpark ones as their task runs, in the same names.
    frame = spark.createDataFrame([(123456788, 1.5, b" 1 ", [1])],
                                  "number int, real double, blob binary, list array<int>")
    frame = frame.selectExpr("*", "CAST(number AS DECIMAL(9, 0)) AS amount")
    for name in [name for name in PYTHON if name != "checkdigit_generate"]:
        for column, kind in (("number", "INT"), ("real", "DOUBLE"), ("amount", "DECIMAL(9,0)"), ("list", "ARRAY<INT>")):
            with pytest.raises(AnalysisException) as refused:
                frame.selectExpr(f"{name}({column})")
            assert refused.value.getCondition() == "DATATYPE_MISMATCH.UNEXPECTED_INPUT_TYPE", name
            assert f'has the type "{kind}"' in str(refused.value), name
            takes = "a STRING" if name == "checkdigit_compact" else "a STRING or a BINARY"
            why = ": a number is text, and an integer has lost the leading zeros" if kind != "ARRAY<INT>" else "$"
            with pytest.raises(PythonException, match=f"{name} takes {takes}, not {re.escape(kind)}{why}"):
                frame.select(PYTHON[name](column)).collect()
    with pytest.raises(AnalysisException, match='requires the "STRING" type, however "blob" has the type "BINARY"'):
        frame.selectExpr("checkdigit_compact(blob)")
    with pytest.raises(PythonException, match="checkdigit_compact takes a STRING, not BINARY: a function has one "
                                              "type of answer, so CAST the binary AS STRING"):
        frame.select(ns.checkdigit_compact("blob")).collect()
    with pytest.raises(AnalysisException, match="WRONG_NUM_ARGS"):
        spark.sql("SELECT checkdigit_decide('1', '2')")


def test_a_csv_file_read_with_its_column_as_strings(spark, tmp_path):
    lines = subprocess.run([BATCH, "--generate=2000", "--kind", "invalid", "--seed", "5"],
                           check=True, capture_output=True, text=True).stdout.splitlines()
    lines += ["012345673", "000000000", " 123456788 "]
    path = tmp_path / "numbers.csv"
    path.write_text("number\n" + "".join(line + "\n" for line in lines))
    frame = spark.read.csv(str(path), header=True, schema="number string", ignoreLeadingWhiteSpace=False,
                           ignoreTrailingWhiteSpace=False)
    counted = frame.groupBy(F.expr("checkdigit_decide(number)").alias("code")).count().collect()
    batch = _counted(lines).split()
    assert {row["code"]: row["count"] for row in counted} == {
        code: int(batch[2 * code + 1]) for code in range(3) if int(batch[2 * code + 1])}


# A million numbers in all, each kind over partitions of its own count.
MADE = [("valid", 1, 500_000, 7), ("invalid", 2, 300_000, 4), ("malformed", 3, 200_000, 3)]


def test_a_million_test_numbers_are_the_batch_tools_and_counted_as_it_counts(spark):
    frames, lines = [], []
    for kind, seed, count, partitions in MADE:
        made = ns.checkdigit_generate(spark, count, kind, seed, partitions=partitions)
        assert made.rdd.getNumPartitions() == partitions
        numbers = [row.number for row in made.orderBy("index").collect()]
        batch = subprocess.run([BATCH, f"--generate={count}", "--kind", kind, "--seed", str(seed)],
                               check=True, capture_output=True, text=True).stdout.splitlines()
        assert numbers == batch, kind
        frames.append(made)
        lines += batch
    table = frames[0].unionByName(frames[1]).unionByName(frames[2])
    table.createOrReplaceTempView("made")
    counted = spark.sql("SELECT count_if(checkdigit_decide(number) = 0), count_if(checkdigit_decide(number) = 1),"
                        " count_if(checkdigit_decide(number) = 2) FROM made").first()
    assert _counted(lines) == f"valid {counted[0]}\ninvalid {counted[1]}\nmalformed {counted[2]}\n"
    assert tuple(counted) == (500_000, 300_000, 200_000)
    # The Java and the Python functions agree on every row.
    differ = table.where(F.expr("checkdigit_decide(number)") != ns.checkdigit_decide("number")).count()
    assert differ == 0


def test_generate_takes_generates_defaults_and_refuses_what_it_cannot_make(spark):
    for arguments, message in (((1, "Valid"), "kind must be one of"), ((-1,), "count must be an int"),
                               ((2**63,), "count must be an int"), ((1, "valid", -1), "seed must be an int")):
        with pytest.raises(ValueError, match=message):
            ns.checkdigit_generate(spark, *arguments)
    assert ns.checkdigit_generate(spark, 0).count() == 0
    made = ns.checkdigit_generate(spark, 3).orderBy("index").collect()
    assert [row.number for row in made] == ninecheck.generate(3)


def test_each_batch_of_indexes_is_made_into_its_numbers():
    # What a partition's worker makes of its batches, an empty one among
    # them, which Spark may hand it and the frames above never do.
    indexes = pa.array([5, 6, 7], pa.int64())
    batches = [pa.RecordBatch.from_arrays([indexes], ["id"]), pa.RecordBatch.from_arrays([indexes[:0]], ["id"])]
    made = list(ns._made(batches, "invalid", 3))
    schema = pa.schema([("index", pa.int64()), ("number", pa.string())])
    assert [batch.schema for batch in made] == [schema, schema]
    assert made[0].to_pydict() == {"index": [5, 6, 7], "number": ninecheck.generate(3, "invalid", 3, first=5)}
    assert made[1].num_rows == 0


PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md")


def _blocks(language):
    """The page's blocks of code in ``language``, each as its text."""
    blocks, inside = [], None
    for line in open(PAGE, encoding="utf-8").read().splitlines(keepends=True):
        if line.startswith("```"):
            inside = [] if line.strip() == f"```{language}" and inside is None else None
            if inside is not None:
                blocks.append(inside)
            continue
        if inside is not None:
            inside.append(line)
    return ["".join(block) for block in blocks]


def _shown(value):
    """A value as Spark's SQL shell shows it."""
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        return str(value).lower()
    return str(value)


def test_the_pages_sql_answers_what_it_says(spark):
    from readme_examples import examples

    statements = examples(PAGE)
    assert len(statements) > 5
    for statement, answer in statements:
        row = spark.sql(statement.rstrip(";")).first()
        assert "|".join(_shown(value) for value in row) == answer[0], statement


def test_the_pages_program_prints_what_it_says_through_spark_submit(tmp_path):
    # The program of the jars on the class path (the page's other one takes
    # them by their coordinates from a repository, which the release's
    # registries test serves).
    program, = [block for block in _blocks("python") if 'appName("members")' in block]
    printed, = _blocks("text")
    command, = [line for block in _blocks("sh") for line in block.splitlines()
                if line.startswith("spark-submit --jars")]
    (tmp_path / "members.py").write_text(program)
    # The page's path to the jars, from the top of the tree.
    jars = tmp_path / "build" / "spark" / "spark" / "jars"
    jars.parent.mkdir(parents=True)
    jars.symlink_to(os.environ["CHECKDIGIT_SPARK_JARS"])
    # The program imports the package this suite imports, wherever it lies.
    package = os.path.dirname(os.path.dirname(os.path.abspath(ns.__file__)))
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join([package, os.environ.get("PYTHONPATH", "")]))
    run = subprocess.run(["bash", "-c", command], cwd=tmp_path, env=environment, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    # Spark tells of a jar it could not hand the executors, and goes on.
    assert "ERROR" not in run.stderr, run.stderr
    assert run.stdout == printed
