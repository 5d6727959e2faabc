"""The functions of the SQLite extension ``checkdigit``, registered on a
``sqlite3.Connection`` without loading a file: many Python builds cannot load
extensions. They answer exactly as the extension does::

    >>> import sqlite3, ninecheck.sqlite
    >>> connection = sqlite3.connect(":memory:")
    >>> ninecheck.sqlite.register(connection)
    >>> connection.execute("SELECT checkdigit_decide('123456789'), checkdigit_sentence('123456789')").fetchone()
    (1, 'The check digit is 9 and 8 was expected.')

A text or a blob is read as its bytes, NULL gives NULL, and an integer or a
real is read as SQLite's own text of it, as ``CAST(x AS TEXT)`` gives;
``checkdigit_compact`` of a blob is a blob. Only where a text's bytes are not
UTF-8 do they differ, since Python's ``sqlite3`` takes text as ``str``: an
argument of such text is an error (a blob of the same bytes is answered).

The extension's table-valued ``checkdigit_generate`` is not among them, since
Python's ``sqlite3`` registers no virtual tables: ``ninecheck.generate``
makes the same numbers, for ``executemany``.
"""

from __future__ import annotations

import sqlite3
import threading

from . import _ninecheck

__all__ = ["real_text", "register"]

# SQLite's text of a real is its own ("1.0e+20", not Python's "1e+20"): it is
# asked of a connection of this module's, one caller at a time.
_texts = sqlite3.connect(":memory:", check_same_thread=False)
_texts_lock = threading.Lock()


def real_text(value: float) -> str:
    """SQLite's text of a real, as CAST(value AS TEXT) gives it."""
    with _texts_lock:
        # equivalent mutants: SQL is the same in any case.
        return _texts.execute("SELECT CAST(? AS TEXT)", (value,)).fetchone()[0]


def _number(value):
    """What the extension reads of an argument that is not NULL: a text or a
    blob as it is, an integer's or a real's text."""
    if isinstance(value, (str, bytes)):
        return value
    # equivalent mutants: SQLite's text of an integer is Python's.
    return str(value) if isinstance(value, int) else real_text(value)


def _null_or(answer):
    """`answer` of an argument, with NULL for NULL."""
    return lambda value: None if value is None else answer(_number(value))


def _compact(number):
    """A blob's compact bytes, or a text's compact text."""
    compacted = _ninecheck.compact(number)
    return compacted if isinstance(number, bytes) else compacted.decode()


def _reals_as_text(raw):
    """`raw` of an argument, a real first turned into SQLite's text of it."""
    return lambda value: raw(real_text(value) if type(value) is float else value)


# The predicates, called once a row, are the compiled module's own, which
# take NULL, texts, blobs and integers themselves; the functions that give
# text go through _null_or.
_FUNCTIONS = {
    "checkdigit_decide": _reals_as_text(_ninecheck.sqlite_decide),
    "checkdigit_is_valid": _reals_as_text(_ninecheck.sqlite_is_valid),
    "checkdigit_explain": _null_or(_ninecheck.explain_json),
    "checkdigit_check_digit": _reals_as_text(_ninecheck.sqlite_check_digit),
    "checkdigit_complete": _null_or(lambda head: _ninecheck.complete(head)[1]),
    "checkdigit_compact": _null_or(_compact),
    "checkdigit_sentence": _null_or(_ninecheck.sentence),
}


def register(connection: sqlite3.Connection) -> None:
    """Give ``connection`` the extension's functions, each registered
    deterministic, so that CHECK constraints, expression indexes and
    generated columns may use them."""
    for name, function in _FUNCTIONS.items():
        connection.create_function(name, 1, function, deterministic=True)
