"""The functions that ninecheck.sqlite registers, against the shared cases
and, where it is built, against the SQLite extension itself."""

import json
import os
import sqlite3

import pytest

import ninecheck.sqlite
from test_ninecheck import HEADS, NUMBERS

FUNCTIONS = ["checkdigit_decide", "checkdigit_is_valid", "checkdigit_explain", "checkdigit_check_digit",
             "checkdigit_complete", "checkdigit_compact", "checkdigit_sentence"]
EXTENSION = os.environ.get("CHECKDIGIT_SQLITE_EXTENSION")
# What every function is asked of: each case as a blob and, where it is
# UTF-8, as text, each head, and the other types SQLite passes.
ARGUMENTS = [argument for argument, *_ in NUMBERS] + [head for head, *_ in HEADS] + [
    text for text in (argument.decode("utf-8", "ignore") for argument, *_ in NUMBERS)] + [
    None, 123456788, 12345678, -12345677, 123456788.0, 1e20, 0.5, 2**63 - 1, b"", ""]


def answers(connection):
    """Each answer's type and bytes."""
    connection.text_factory = bytes
    return [connection.execute(f"SELECT typeof({function}(?1)), CAST({function}(?1) AS BLOB)", (argument,)).fetchone()
            for function in FUNCTIONS for argument in ARGUMENTS]


@pytest.fixture
def registered():
    connection = sqlite3.connect(":memory:")
    ninecheck.sqlite.register(connection)
    yield connection
    connection.close()


def test_the_registered_functions_answer_every_case(registered):
    for argument, code, explanation, sentence in NUMBERS:
        row = registered.execute("SELECT checkdigit_decide(?), checkdigit_explain(?), checkdigit_sentence(?)",
                                 (argument,) * 3).fetchone()
        assert (row[0], json.loads(row[1]), row[2]) == (code, explanation, sentence), argument
    for head, digit, _ in HEADS:
        assert registered.execute("SELECT checkdigit_check_digit(?)", (head,)).fetchone()[0] == digit, head


@pytest.mark.skipif(EXTENSION is None, reason="the SQLite extension is not built")
def test_the_registered_functions_answer_as_the_extension(registered):
    loaded = sqlite3.connect(":memory:")
    loaded.enable_load_extension(True)
    loaded.load_extension(EXTENSION)
    assert answers(registered) == answers(loaded)


@pytest.mark.parametrize("call", ["sqlite_decide", "sqlite_is_valid", "sqlite_check_digit"])
def test_a_value_of_no_type_sqlite_passes_is_a_type_error(call):
    for value in (1.5, object()):
        with pytest.raises(TypeError, match="^expected str or a bytes-like object, not "):
            getattr(ninecheck._ninecheck, call)(value)


@pytest.mark.parametrize("call", ["sqlite_decide", "sqlite_is_valid", "sqlite_check_digit"])
def test_an_error_making_an_ints_text_is_raised(call):
    class Textless(int):
        def __str__(self):
            raise KeyError("no text")

    with pytest.raises(KeyError, match="no text"):
        getattr(ninecheck._ninecheck, call)(Textless(123456788))


def test_they_serve_in_a_check_an_index_and_a_generated_column(registered):
    registered.execute("CREATE TABLE members (number TEXT CHECK (checkdigit_is_valid(number)),"
                       " digit INTEGER GENERATED ALWAYS AS (checkdigit_check_digit(substr(number, 1, 8))) STORED)")
    registered.execute("CREATE INDEX members_by_code ON members (checkdigit_decide(number))")
    registered.execute("INSERT INTO members (number) VALUES ('123456788')")
    with pytest.raises(sqlite3.IntegrityError, match="CHECK constraint failed"):
        registered.execute("INSERT INTO members (number) VALUES ('123456789')")
    assert registered.execute("SELECT digit FROM members").fetchall() == [(8,)]
