"""Check digits of nine-digit numbers, as the checkdigit program decides them.

A number is nine characters: an eight-character head and its check digit.
Every call takes a ``str`` (read as its UTF-8 bytes) or ``bytes`` (the exact
bytes, as a command-line argument would hold them) and answers exactly what
``checkdigit NUMBER`` answers::

    >>> import checkdigit
    >>> checkdigit.decide(" 123456788 ")
    0
    >>> checkdigit.is_valid("123456789")
    False
    >>> checkdigit.calc_check_digit("12345678")
    '8'
    >>> checkdigit.explain("123456789")
    {'result': 'invalid', 'code': 1, 'expected': [8]}
    >>> checkdigit.validate("123456789")
    Traceback (most recent call last):
    ...
    checkdigit.InvalidChecksum: the check digit is 9, expected 8
"""

from __future__ import annotations

from collections.abc import Iterable
from typing import Union

import numpy as np

from . import _checkdigit
from ._version import __version__

__all__ = [
    "InvalidChecksum",
    "InvalidFormat",
    "InvalidLength",
    "ValidationError",
    "calc_check_digit",
    "compact",
    "decide",
    "decide_many",
    "explain",
    "is_valid",
    "validate",
]

Number = Union[str, bytes]

VALID, INVALID, MALFORMED = 0, 1, 2
_NUMBER_LENGTH = 9
_HEAD_LENGTH = 8


class ValidationError(ValueError):
    """The number is not valid; the subclass says why."""


class InvalidLength(ValidationError):
    """The number, trimmed of spaces, is not nine characters long."""


class InvalidFormat(ValidationError):
    """The number is nine characters long but not integer text."""


class InvalidChecksum(ValidationError):
    """The number is well formed but its check digit is not accepted."""


def compact(number: Number) -> str:
    """Return the number without its leading and trailing spaces.

    Only spaces are removed, as the program trims its argument; tabs and
    everything else stay. Bytes that are not UTF-8 come back as the lone
    surrogates of Python's ``surrogateescape``, and every call reads such a
    str as those bytes again.

    >>> compact("  123 456 ")
    '123 456'
    """
    return _checkdigit.compact(number).decode("utf-8", "surrogateescape")


def decide(number: Number) -> int:
    """Return 0 (valid), 1 (wrong check digit) or 2 (malformed).

    This is what ``checkdigit NUMBER`` prints and exits with.

    >>> decide("123456788"), decide("123456789"), decide("12345678")
    (0, 1, 2)
    """
    return _checkdigit.decide(number)


def is_valid(number: Number) -> bool:
    """Return whether the number is well formed and its check digit accepted.

    >>> is_valid("900000005")
    True
    """
    return _checkdigit.decide(number) == VALID


def explain(number: Number) -> dict:
    """Return what can be said of the number, as ``checkdigit-batch --json``
    says it: ``result`` ("valid", "invalid" or "malformed") and ``code``
    (0, 1 or 2); for a well-formed number ``expected``, the check digits its
    first eight characters are accepted with (none, one, or two inside the
    block 900000005 to 905180008); for a malformed one ``reason``: "empty",
    "length" with ``length`` (the trimmed length), or "not-integer-text"
    with ``position`` (where reading stopped, from 1).

    >>> explain("900000003")
    {'result': 'invalid', 'code': 1, 'expected': [4, 5]}
    >>> explain(" 1234 ")
    {'result': 'malformed', 'code': 2, 'reason': 'length', 'length': 4}
    """
    return _checkdigit.explain(number)


def validate(number: Number) -> str:
    """Return the compact number if it is valid, else raise why it is not.

    Raises ``InvalidLength`` when, trimmed of spaces, it is not nine
    characters (bytes of UTF-8); ``InvalidFormat`` when it is nine but not
    integer text; ``InvalidChecksum`` when its check digit is wrong. All are
    ``ValidationError``, itself a ``ValueError``.

    >>> validate(" 123456788 ")
    '123456788'
    """
    explanation = _checkdigit.explain(number)
    if explanation["code"] == VALID:
        return compact(number)
    reason = explanation.get("reason")
    if reason in ("empty", "length"):
        raise InvalidLength(
            f"expected {_NUMBER_LENGTH} characters, "
            f"found {explanation.get('length', 0)}"
        )
    if reason == "not-integer-text":
        raise InvalidFormat(
            "not integer text: reading stopped at character "
            f"{explanation['position']}"
        )
    found = compact(number)[_NUMBER_LENGTH - 1:]
    expected = explanation["expected"]
    if not expected:
        raise InvalidChecksum(
            f"the check digit is {found}, and no check digit is accepted "
            "after the first eight characters"
        )
    digits = " or ".join(str(digit) for digit in expected)
    raise InvalidChecksum(f"the check digit is {found}, expected {digits}")


def calc_check_digit(head: Number) -> str:
    """Return the digit that completes a head into a valid number.

    The head, trimmed of spaces, must be eight characters; inside the shifted
    block, where the digit above is accepted too, the plain check digit is
    returned. Raises ``InvalidLength`` for a head that is not eight
    characters, and ``InvalidFormat`` when no digit makes a valid number of
    it (``%1010101``: its check digit 7 is no binary digit).

    >>> calc_check_digit(" 90518000 ")
    '9'
    """
    completion = _checkdigit.complete(head)
    if completion["digit"] is not None:
        return str(completion["digit"])
    if completion["reason"] == "not-integer-text":
        raise InvalidFormat(
            "no check digit completes the head: with its check digit it is "
            f"not integer text from character {completion['position']}"
        )
    raise InvalidLength(
        f"a head has {_HEAD_LENGTH} characters, found {completion['length']}"
    )


def decide_many(numbers: Iterable[Number] | np.ndarray) -> np.ndarray:
    """Return ``decide`` of every number, as a NumPy array of int8.

    ``numbers`` is an iterable of str or bytes, or a NumPy array of
    fixed-width bytes (dtype ``S``) or str (dtype ``U``), whose shape the
    result keeps. An array is decided with the GIL released; the items of a
    list, which are Python objects, are decided under it.

    >>> decide_many(["123456788", b"123456789", ""]).tolist()
    [0, 1, 2]
    """
    if isinstance(numbers, np.ndarray) and numbers.dtype.kind in "SU":
        # In native byte order and C order (an array read from another
        # machine may be big-endian), keeping any shape, none included.
        values = numbers.astype(numbers.dtype.newbyteorder("="), order="C", copy=False)
        return _checkdigit.decide_fixed(values.reshape(-1)).reshape(values.shape)
    if isinstance(numbers, (str, bytes)):
        raise TypeError("decide_many takes many numbers, not one: use decide")
    return _checkdigit.decide_list(numbers if isinstance(numbers, list) else list(numbers))
