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

__version__ = "1.0.0"

__all__ = [
    "InvalidChecksum",
    "InvalidFormat",
    "InvalidLength",
    "ValidationError",
    "calc_check_digit",
    "compact",
    "decide",
    "decide_many",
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


def _bytes_of(number: Number) -> bytes:
    if isinstance(number, bytes):
        return number
    if isinstance(number, str):
        return number.encode("utf-8")
    raise TypeError(f"expected str or bytes, not {type(number).__name__}")


def compact(number: Number) -> str:
    """Return the number without its leading and trailing spaces.

    Only spaces are removed, as the program trims its argument; tabs and
    everything else stay. Bytes that are not UTF-8 come back as the lone
    surrogates of Python's ``surrogateescape``.

    >>> compact("  123 456 ")
    '123 456'
    """
    return _bytes_of(number).strip(b" ").decode("utf-8", "surrogateescape")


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


def _accepted_check_digits(number: bytes) -> list[int]:
    check_digit = _checkdigit.compute(number[:_HEAD_LENGTH])
    if _checkdigit.in_shifted_block(number):
        return [check_digit, (check_digit + 1) % 10]
    return [check_digit]


def validate(number: Number) -> str:
    """Return the compact number if it is valid, else raise why it is not.

    Raises ``InvalidLength`` when, trimmed of spaces, it is not nine
    characters (bytes of UTF-8); ``InvalidFormat`` when it is nine but not
    integer text; ``InvalidChecksum`` when its check digit is wrong. All are
    ``ValidationError``, itself a ``ValueError``.

    >>> validate(" 123456788 ")
    '123456788'
    """
    raw = _bytes_of(number)
    code = _checkdigit.decide(raw)
    if code == VALID:
        return compact(raw)
    trimmed = raw.strip(b" ")
    if code == MALFORMED:
        if len(trimmed) != _NUMBER_LENGTH:
            raise InvalidLength(
                f"expected {_NUMBER_LENGTH} characters, found {len(trimmed)}"
            )
        position = _checkdigit.parse_error_position(trimmed)
        raise InvalidFormat(
            f"not integer text: reading stopped at character {position}"
        )
    expected = " or ".join(str(digit) for digit in _accepted_check_digits(trimmed))
    found = trimmed[_NUMBER_LENGTH - 1:].decode("utf-8", "surrogateescape")
    raise InvalidChecksum(f"the check digit is {found}, expected {expected}")


def calc_check_digit(head: Number) -> str:
    """Return the check digit of an eight-character head, as one digit.

    The plain check digit, inside the shifted block too. Raises
    ``InvalidLength`` for a head that is not eight characters.

    >>> calc_check_digit("90518000")
    '9'
    """
    raw = _bytes_of(head)
    if len(raw) != _HEAD_LENGTH:
        raise InvalidLength(
            f"a head has {_HEAD_LENGTH} characters, found {len(raw)}"
        )
    return str(_checkdigit.compute(raw))


def decide_many(numbers: Iterable[Number] | np.ndarray) -> np.ndarray:
    """Return ``decide`` of every number, as a NumPy array of int8.

    ``numbers`` is an iterable of str or bytes, or a NumPy array of
    fixed-width bytes (dtype ``S``) or str (dtype ``U``), whose shape the
    result keeps. The numbers are decided with the GIL released.

    >>> decide_many(["123456788", b"123456789", ""]).tolist()
    [0, 1, 2]
    """
    if isinstance(numbers, np.ndarray) and numbers.dtype.kind in "SU":
        values = np.ascontiguousarray(numbers)
        return _checkdigit.decide_fixed(values.reshape(-1)).reshape(values.shape)
    if isinstance(numbers, (str, bytes)):
        raise TypeError("decide_many takes many numbers, not one: use decide")
    return _checkdigit.decide_list(numbers if isinstance(numbers, list) else list(numbers))
