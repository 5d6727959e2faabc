"""The SQLite extension, loaded by the sqlite3 shell and by Python's sqlite3
module, against the shared cases and SQLite's own types."""

import json
import os
import re
import sqlite3
import subprocess
import sys

import pytest
from shared_cases import generated_cases, shared_cases, sql_functions

EXTENSION = os.environ["CHECKDIGIT_SQLITE_EXTENSION"]
FUNCTIONS = ["checkdigit_decide", "checkdigit_is_valid", "checkdigit_explain", "checkdigit_check_digit",
             "checkdigit_complete", "checkdigit_compact", "checkdigit_sentence"]


NUMBERS, HEADS = shared_cases()


@pytest.fixture
def database():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(EXTENSION)
    connection.enable_load_extension(False)
    yield connection
    connection.close()


def test_the_shell_answers_every_case():
    statements = "".join(
        f"SELECT checkdigit_decide(X'{argument.hex()}'), checkdigit_explain(X'{argument.hex()}'), "
        f"checkdigit_sentence(X'{argument.hex()}');\n"
        for argument, _, _, _ in NUMBERS)
    shell = subprocess.run([os.environ["SQLITE3_SHELL"], "-batch", "-cmd", f".load {EXTENSION}", ":memory:"],
                           input=statements.encode(), capture_output=True, check=True)
    rows = [line.split("|") for line in shell.stdout.decode().splitlines()]
    assert len(rows) == len(NUMBERS)
    for (argument, code, explanation, sentence), (decided, explained, said) in zip(NUMBERS, rows):
        assert (int(decided), json.loads(explained), said) == (code, explanation, sentence), argument


def test_every_case_as_a_blob_and_as_text(database):
    for argument, code, explanation, sentence in NUMBERS:
        values = [argument]
        try:
            values.append(argument.decode("utf-8"))
        except UnicodeDecodeError:
            pass
        for value in values:
            row = database.execute("SELECT checkdigit_decide(?), checkdigit_is_valid(?), checkdigit_explain(?),"
                                   " checkdigit_sentence(?), CAST(checkdigit_compact(?) AS BLOB),"
                                   " typeof(checkdigit_compact(?))", [value] * 6).fetchone()
            # A blob's compact bytes are a blob, which need not be UTF-8.
            assert row == (code, int(code == 0), json.dumps(explanation, separators=(",", ":")),
                           sentence, argument.strip(b" "), "blob" if value is argument else "text"), value


def test_every_head_is_completed(database):
    for head, digit, _ in HEADS:
        computed, completed = database.execute(
            "SELECT checkdigit_check_digit(?), checkdigit_complete(?)", (head, head)).fetchone()
        assert computed == digit, head
        assert completed == (None if digit is None else head.strip(b" ").decode() + str(digit)), head


def test_null_gives_null_and_numbers_are_read_as_their_text(database):
    for function in FUNCTIONS:
        assert database.execute(f"SELECT {function}(NULL)").fetchone() == (None,), function
    for value in (123456788, 12345678, -12345677, 123456788.0, 1e20, 0.5, 2**63 - 1):
        same = database.execute("SELECT checkdigit_explain(?), checkdigit_explain(CAST(? AS TEXT)),"
                                " checkdigit_check_digit(?), checkdigit_check_digit(CAST(? AS TEXT))",
                                (value,) * 4).fetchone()
        assert same[0] == same[1] and same[2] == same[3], value
    # An integer column loses leading zeros; its text is what is decided.
    assert database.execute("SELECT checkdigit_decide(000000000), checkdigit_decide(123456788)").fetchone() == (2, 0)


def test_a_utf16_database_s_texts_are_read_as_utf8():
    connection = sqlite3.connect(":memory:")
    connection.execute("PRAGMA encoding = 'UTF-16le'")
    connection.enable_load_extension(True)
    connection.load_extension(EXTENSION)
    connection.execute("CREATE TABLE t (x TEXT)")
    connection.execute("INSERT INTO t VALUES (' 123456788 '), ('12345678\u00e9')")
    assert connection.execute("SELECT checkdigit_decide(x), checkdigit_compact(x) FROM t").fetchall() == [
        (0, "123456788"), (2, "12345678\u00e9")]
    connection.close()


def test_a_check_refuses_a_wrong_number_and_indexes_and_generated_columns_work(database):
    database.execute("CREATE TABLE members (number TEXT UNIQUE CHECK (checkdigit_is_valid(number)),"
                     " digit INTEGER GENERATED ALWAYS AS (checkdigit_check_digit(substr(number, 1, 8))) STORED)")
    database.execute("CREATE INDEX members_by_code ON members (checkdigit_decide(number))")
    database.execute("INSERT INTO members (number) VALUES ('123456788'), ('905180000')")
    with pytest.raises(sqlite3.IntegrityError, match="CHECK constraint failed"):
        database.execute("INSERT INTO members (number) VALUES ('123456789')")
    assert database.execute("SELECT number, digit FROM members WHERE checkdigit_decide(number) = 0"
                            " ORDER BY number").fetchall() == [("123456788", 8), ("905180000", 9)]
    plan = " ".join(row[-1] for row in database.execute(
        "EXPLAIN QUERY PLAN SELECT number FROM members WHERE checkdigit_decide(number) = 0"))
    assert "members_by_code" in plan


def test_a_text_of_100_megabytes(database):
    spaces = " " * (50 << 20)
    text = spaces + "123456788" + spaces
    assert database.execute("SELECT checkdigit_decide(?), checkdigit_compact(?)", (text, text)).fetchone() \
        == (0, "123456788")
    long = "1" * (100 << 20)
    assert json.loads(database.execute("SELECT checkdigit_explain(?)", (long,)).fetchone()[0])["length"] \
        == 100 << 20


def test_load_extension_in_sql_loads_it_too():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.execute("SELECT load_extension(?)", (EXTENSION,))
    assert connection.execute("SELECT checkdigit_decide('123456788')").fetchone() == (0,)
    # Loaded again while a statement runs, it says why it cannot register.
    with pytest.raises(sqlite3.OperationalError, match="active statements"):
        connection.execute("SELECT load_extension(?)", (EXTENSION,))


def test_the_functions_are_every_database_extensions_and_the_readme_lists_them(database):
    functions = {name for (name,) in database.execute(
        "SELECT name FROM pragma_function_list WHERE name LIKE 'checkdigit%'")}
    modules = {name for (name,) in database.execute(
        "SELECT name FROM pragma_module_list WHERE name LIKE 'checkdigit%'")}
    assert sorted(functions | modules) == sql_functions()
    readme = open(os.path.join(os.path.dirname(__file__), "..", "README.md"), encoding="utf-8").read()
    assert [name for name in sql_functions() if f"`{name}(" not in readme] == []


def test_generate_gives_the_librarys_numbers(database):
    for (kind, seed), expected in generated_cases().items():
        rows = database.execute("SELECT CAST(number AS BLOB) FROM checkdigit_generate(?, ?, ?)",
                                (len(expected), kind, seed)).fetchall()
        assert [number for number, in rows] == expected, kind
    # The defaults are valid and seed 0; a seed's 64 bits are read unsigned.
    assert database.execute("SELECT count(*), min(checkdigit_decide(number)), max(checkdigit_decide(number))"
                            " FROM checkdigit_generate(10000)").fetchone() == (10000, 0, 0)
    assert database.execute("SELECT number FROM checkdigit_generate(3)").fetchall() == \
        database.execute("SELECT number FROM checkdigit_generate(3, 'valid', 0)").fetchall()
    assert database.execute("SELECT count(*) FROM checkdigit_generate(0)").fetchone() == (0,)
    # As checkdigit-batch --generate=1 --seed=18446744073709551615 gives it.
    assert database.execute("SELECT number FROM checkdigit_generate(1, 'valid', -1)").fetchone() == \
        ("040152891",)
    # NULL for any argument gives no rows, as PostgreSQL's STRICT function.
    for arguments in ("NULL", "3, NULL", "3, 'valid', NULL", "NULL, 'bogus', 'seed'"):
        assert database.execute(f"SELECT count(*) FROM checkdigit_generate({arguments})").fetchone() == (0,), \
            arguments


def test_generate_shows_its_arguments_and_leaves_other_constraints_to_sqlite(database):
    assert database.execute("SELECT count, kind, seed FROM checkdigit_generate(2, 'invalid', 7)").fetchall() == \
        [(2, "invalid", 7)] * 2
    # A constraint on the numbers, or one on an argument that is not
    # equality, is no argument: SQLite checks it on the rows made.
    assert database.execute("SELECT count(*) FROM checkdigit_generate(3) WHERE number <> ''").fetchone() == (3,)
    assert database.execute("SELECT count(*) FROM checkdigit_generate WHERE count = 3 AND seed >= 0").fetchone() == \
        (3,)
    assert database.execute("SELECT count(*) FROM checkdigit_generate WHERE count = 3 AND seed > 5").fetchone() == \
        (0,)
    # Each row's rowid is its place, from 1.
    assert database.execute("SELECT rowid FROM checkdigit_generate(3)").fetchall() == [(1,), (2,), (3,)]


def test_generate_fills_a_table_and_takes_its_arguments_from_a_join(database):
    database.execute("CREATE TABLE members (number TEXT CHECK (checkdigit_is_valid(number)))")
    database.execute("INSERT INTO members SELECT number FROM checkdigit_generate(100000, 'valid', 3)")
    assert database.execute("SELECT count(*) FROM members").fetchone() == (100000,)
    rows = database.execute("SELECT wanted, number FROM (SELECT 'invalid' AS wanted UNION SELECT 'malformed')"
                            " JOIN checkdigit_generate(2, wanted, 1) ORDER BY wanted").fetchall()
    expected = generated_cases()
    assert rows == [(kind, number.decode()) for kind in ("invalid", "malformed")
                    for number in expected[kind, 1][:2]]


@pytest.mark.parametrize("arguments, message", [
    ("", "checkdigit_generate needs a count"),
    ("(-1)", "count of checkdigit_generate must be an integer, 0 or more, not '-1'"),
    ("('ten')", "count of checkdigit_generate must be an integer, 0 or more, not 'ten'"),
    ("(1, 'Valid')", "unknown kind 'Valid' for checkdigit_generate: give valid, invalid or malformed"),
    ("(1, 'valid', 1.5)", "seed of checkdigit_generate must be an integer, not '1.5'"),
    # The bytes of a kind, a NUL and a byte that is not ASCII among them, are shown.
    ("(1, 'valid' || char(0))", r"unknown kind 'valid\x00' for checkdigit_generate"),
    ("(1, CAST(X'76c3a9' AS TEXT))", r"unknown kind 'v\xc3\xa9' for checkdigit_generate"),
    # Printable ASCII is from the space to the tilde.
    ("(1, 'a b~' || char(127, 31))", r"unknown kind 'a b~\x7f\x1f' for checkdigit_generate"),
])
def test_generate_refuses_what_it_cannot_make(database, arguments, message):
    with pytest.raises(sqlite3.OperationalError, match=re.escape(message)):
        database.execute(f"SELECT * FROM checkdigit_generate{arguments}").fetchall()


def test_the_readme_examples_run_as_written(tmp_path):
    checker = os.path.join(os.environ["PYTHONPATH"].split(os.pathsep)[0], "readme_examples.py")
    readme = os.path.join(os.path.dirname(__file__), "..", "README.md")
    # Typed into the shell, as a person follows the page.
    subprocess.run([sys.executable, checker, "--typed=sqlite> ", readme, os.environ["SQLITE3_SHELL"], "-interactive",
                    "-cmd", f".load {EXTENSION}", str(tmp_path / "numbers.db")], check=True)
