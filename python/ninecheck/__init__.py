"""Check digits of nine-digit numbers, as the checkdigit program decides them.

A number is nine characters: an eight-character head and its check digit.
Every call takes a ``str`` (read as its UTF-8 bytes) or a bytes-like object
(``bytes``, ``bytearray``, ``memoryview``: the exact bytes, as a command-line
argument would hold them) and answers exactly what ``checkdigit NUMBER``
answers. A str may hold surrogates, which have no
UTF-8: U+DC80 to U+DCFF alone is the byte that ``surrogateescape`` made it
of, a high and a low surrogate are the character the pair makes, and any
other surrogate is U+FFFD, as JavaScript and Java read it::

    >>> import ninecheck
    >>> ninecheck.decide(" 123456788 ")
    <Result.VALID: 0>
    >>> ninecheck.decide("123456789") == 1
    True
    >>> ninecheck.is_valid("123456789")
    False
    >>> ninecheck.calc_check_digit("12345678")
    '8'
    >>> ninecheck.explain("123456789")
    {'result': 'invalid', 'code': 1, 'expected': [8], 'sentence': 'The check digit is 9 and 8 was expected.'}
    >>> ninecheck.validate("123456789")
    Traceback (most recent call last):
    ...
    ninecheck.InvalidChecksum: The check digit is 9 and 8 was expected.

``generate`` makes numbers to test with, by the rule itself::

    >>> ninecheck.generate(3, seed=1)
    ['255885204', '833987065', '156395433']

``import ninecheck.pandas`` adds the Series accessor ``s.ninecheck``,
``ninecheck.dask`` counts the lines of files on a Dask cluster,
``ninecheck.hypothesis`` has a Hypothesis strategy of test numbers,
``ninecheck.pydantic`` a field type for pydantic models and
``ninecheck.jsonschema`` a format checker for ``jsonschema``.

NumPy is needed only for what gives or takes arrays: ``generate``, NumPy
arrays given to ``decide_many``, and the pandas and Dask modules (the
extras ``ninecheck[numpy]``, ``ninecheck[pandas]`` and ``ninecheck[dask]``
bring what each needs).
"""

from __future__ import annotations

import array
import enum
import json
import operator
import sys
from collections.abc import Iterable
from typing import TYPE_CHECKING, Optional, Union

try:
    import numpy as np
except ImportError:  # arrays are the only part that needs it
    np = None
# not covered: TYPE_CHECKING is true for type checkers alone, which read the
# names below and run nothing.
if TYPE_CHECKING:
    import numpy  # not covered: read by type checkers alone

from . import _ninecheck

__version__ = _ninecheck.VERSION  # the library's, which the package is

__all__ = [
    "InvalidChecksum",
    "InvalidFormat",
    "InvalidLength",
    "Result",
    "ValidationError",
    "calc_check_digit",
    "compact",
    "complete",
    "decide",
    "decide_many",
    "explain",
    "generate",
    "is_valid",
    "validate",
]

Number = Union[str, bytes, bytearray, memoryview]


class Result(enum.IntEnum):
    """What a text is as a number: the code that ``checkdigit`` prints.

    >>> Result.INVALID == 1
    True
    """

    VALID = _ninecheck.VALID  #: well formed, and its check digit is accepted
    INVALID = _ninecheck.INVALID  #: well formed, but its check digit is wrong
    MALFORMED = _ninecheck.MALFORMED  #: empty, not nine characters, or not integer text


_RESULTS = tuple(Result)


class ValidationError(ValueError):
    """The number is not valid; the subclass says why.

    Its message is the library's sentence of why, and ``explanation`` holds
    what ``explain`` says of the number (``None`` when the error is of a head
    that no digit completes).

    >>> try:
    ...     validate("1234")
    ... except ValidationError as error:
    ...     print(error, error.explanation["length"])
    It has 4 characters, and a number has 9. 4
    """

    def __init__(self, message: str, explanation: Optional[dict] = None):
        super().__init__(message)
        self.explanation = explanation


class InvalidFormat(ValidationError):
    """The number is not integer text of nine characters."""


class InvalidLength(InvalidFormat):
    """The number, trimmed of spaces, is not nine characters long."""


class InvalidChecksum(ValidationError):
    """The number is well formed but its check digit is not accepted."""


def compact(number: Number) -> Union[str, bytes]:
    """Return the number without its leading and trailing spaces: a str for
    a str, bytes for a bytes-like object.

    Only spaces are removed, as the program trims its argument; tabs and
    everything else stay. A str's surrogates come back as they were (see
    above), and every call reads them as it read them before.

    >>> compact("  123 456 ")
    '123 456'
    >>> compact(b" 12\\xff ")
    b'12\\xff'
    """
    compacted = _ninecheck.compact(number)
    return compacted.decode(errors="surrogateescape") if isinstance(number, str) else compacted


def decide(number: Number) -> Result:
    """Return ``Result.VALID`` (0), ``INVALID`` (1) or ``MALFORMED`` (2).

    This is what ``checkdigit NUMBER`` prints and exits with.

    >>> [int(decide(n)) for n in ("123456788", "123456789", "12345678")]
    [0, 1, 2]
    """
    return _RESULTS[_ninecheck.decide(number)]


def is_valid(number: Number) -> bool:
    """Return whether the number is well formed and its check digit accepted.

    A pyarrow array of texts gives an Arrow array of booleans, a null
    where the text is null (see ``ninecheck.arrow``).

    >>> is_valid("900000005")
    True
    """
    if _is_arrow(number):
        from ninecheck import arrow

        return arrow.is_valid(number)
    return _ninecheck.decide(number) == Result.VALID


def explain(number: Number) -> dict:
    """Return what can be said of the number, as ``checkdigit-batch --json``
    says it: ``result`` ("valid", "invalid" or "malformed") and ``code``
    (0, 1 or 2); for a well-formed number ``expected``, the check digits its
    first eight characters are accepted with (none, one, or two inside the
    block 900000005 to 905180008); for a malformed one ``reason``: "empty",
    "length" with ``length`` (the trimmed length), or "not-integer-text"
    with ``position`` (where reading stopped, from 1); last ``sentence``,
    what a person is told of it. These are the library's own JSON object,
    the one every surface gives. A pyarrow array of texts gives an Arrow
    array of that JSON object's text (see ``ninecheck.arrow``).

    >>> explain("900000003")
    {'result': 'invalid', 'code': 1, 'expected': [4, 5], 'sentence': 'The check digit is 3 and 4 or 5 was expected.'}
    >>> explain(" 1234 ")["length"], explain(" 1234 ")["sentence"]
    (4, 'It has 4 characters, and a number has 9.')
    """
    if _is_arrow(number):
        from ninecheck import arrow

        return arrow.explain(number)
    return json.loads(_ninecheck.explain_json(number))


# The error of each reason a number is malformed, by the library's names.
_, _EMPTY, _LENGTH, _NOT_INTEGER_TEXT = _ninecheck.REASON_NAMES
_ERROR_OF_REASON = {_EMPTY: InvalidLength, _LENGTH: InvalidLength, _NOT_INTEGER_TEXT: InvalidFormat}


def validate(number: Number) -> str:
    """Return the compact number if it is valid, else raise why it is not.

    Raises ``InvalidLength`` when, trimmed of spaces, it is not nine
    characters (bytes of UTF-8); ``InvalidFormat`` when it is nine but not
    integer text (an ``InvalidLength`` is an ``InvalidFormat`` too);
    ``InvalidChecksum`` when its check digit is wrong. All are
    ``ValidationError``, itself a ``ValueError``, whose message is the
    library's sentence of why and whose ``explanation`` is ``explain``'s.

    >>> validate(" 123456788 ")
    '123456788'
    """
    code, compacted, reason, explained, sentence = _ninecheck.validate(number)
    if code == Result.VALID:
        return compacted.decode()  # nine ASCII digits
    raise _ERROR_OF_REASON.get(reason, InvalidChecksum)(sentence, json.loads(explained))


def calc_check_digit(head: Number) -> str:
    """Return the digit that completes a head into a valid number.

    The head, trimmed of spaces, must be eight characters; inside the shifted
    block, where the digit above is accepted too, the plain check digit is
    returned. Raises ``InvalidLength`` for a head that is not eight
    characters, and ``InvalidFormat`` when no digit makes a valid number of
    it (``%1010101``: its check digit 7 is no binary digit), each with the
    library's sentence of why.

    >>> calc_check_digit(" 90518000 ")
    '9'
    """
    return str(_completed(head)[0])


def complete(head: Number) -> str:
    """Return the head, trimmed of spaces, followed by the digit of
    ``calc_check_digit``: the valid number it completes into. Raises as
    ``calc_check_digit`` does.

    >>> complete(" +1234567 ")
    '+12345677'
    """
    return _completed(head)[1]


def _completed(head: Number) -> tuple:
    """(digit, number) that complete the head, or the error of why none do."""
    digit, number, reason, sentence = _ninecheck.complete(head)
    if digit is not None:
        return digit, number
    raise (InvalidFormat if reason == _NOT_INTEGER_TEXT else InvalidLength)(sentence)


def decide_many(numbers: Iterable[Number] | numpy.ndarray) -> numpy.ndarray | array.array:
    """Return ``decide`` of every number, as int8 codes.

    ``numbers`` is an iterable of str or bytes, or a NumPy array of
    fixed-width bytes (dtype ``S``) or str (dtype ``U``), whose shape the
    result keeps. The codes are a NumPy array of int8, or, where NumPy is
    not installed, an ``array.array`` of type ``"b"``. A pyarrow array or
    chunked array of strings or binaries is read in place and gives an
    Arrow array of int8, a null where the text is null (see
    ``ninecheck.arrow``). An array is decided
    with the GIL released; the items of a list, which are Python objects,
    are decided under it.

    >>> decide_many(["123456788", b"123456789", ""]).tolist()
    [0, 1, 2]
    """
    if _is_arrow(numbers):
        from ninecheck import arrow

        return arrow.decide(numbers)
    if np is not None and isinstance(numbers, np.ndarray) and numbers.dtype.kind in ("S", "U"):
        # Contiguous and in native byte order (an array read from another
        # machine may be big-endian), the codes in its shape, none included.
        values = np.ascontiguousarray(numbers, dtype=numbers.dtype.newbyteorder("="))
        return _ninecheck.decide_fixed(values).reshape(numbers.shape)
    if isinstance(numbers, (str, bytes)):
        raise TypeError("decide_many takes many numbers, not one: use decide")
    # equivalent mutants: a copy of a list holds the same numbers.
    codes = _ninecheck.decide_list(numbers if isinstance(numbers, list) else list(numbers))
    return array.array("b", codes) if np is None else np.frombuffer(codes, dtype=np.int8)


def _is_arrow(values: object) -> bool:
    """Whether ``values`` is a pyarrow array or chunked array (which only a
    program that imported pyarrow can hold)."""
    pyarrow = sys.modules.get("pyarrow")
    return pyarrow is not None and isinstance(values, (pyarrow.Array, pyarrow.ChunkedArray))


def _as_utf16_holds(text: str) -> str:
    """``text`` as a UTF-16 string holds it, as JSON and JavaScript do: a
    surrogate pair split into two code points is the character it makes,
    and any other surrogate is U+FFFD, as the npm package reads it."""
    if text.isascii():
        return text
    # equivalent mutants: a codec's name is the same in any case.
    return text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace")


def _needs_numpy(what: str) -> None:
    """Raise, saying so plainly, when NumPy is not installed."""
    if np is None:
        raise ImportError(f"{what} needs NumPy, which is not installed: pip install 'ninecheck[numpy]'")


_MAX_SEED = 2**64 - 1
_NUMBER_LENGTH = _ninecheck.NUMBER_LENGTH
_LONGEST_TEST_NUMBER = _ninecheck.LONGEST_TEST_NUMBER


def _kind_code(kind: str) -> int:
    """The code of a kind of test number, by the library's names."""
    if kind not in _ninecheck.RESULT_NAMES:
        names = ", ".join(repr(name) for name in _ninecheck.RESULT_NAMES)
        raise ValueError(f"kind must be one of {names}, not {kind!r}")
    return _ninecheck.RESULT_NAMES.index(kind)


def generate(count: int, kind: str = "valid", seed: int = 0, *, first: int = 0,
             as_array: bool = False) -> list[str] | numpy.ndarray:
    """Return ``count`` numbers to test with, made by the rule itself.

    ``kind`` is "valid" (each head of eight digits as likely as any other),
    "invalid" (nine digits and a check digit that is not accepted) or
    "malformed" (printable ASCII that is empty, of the wrong length or not
    integer text); ``decide`` answers each with its kind. They are numbers
    ``first`` to ``first`` + ``count`` - 1 of the sequence ``seed`` (0 to
    2**64 - 1), the same as ``checkdigit-batch --generate`` and every other
    binding make: a number depends on its index alone, so that a range of
    the sequence can be made apart from the rest.

    The result is a list of str, with or without NumPy; with ``as_array=True``
    a NumPy array of fixed-width bytes, made with the GIL released: dtype
    ``S9`` for valid and invalid numbers, ``S12`` for malformed ones (NumPy
    drops the padding when an item is read), which ``decide_many`` takes as
    it stands. A count whose numbers do not fit in memory raises
    ``MemoryError`` before any number is made.

    >>> generate(2, "invalid", seed=1)
    ['153795890', '030348979']
    >>> generate(1, "invalid", seed=1, first=1)
    ['030348979']
    >>> [int(decide(number)) for number in generate(3, "malformed", seed=1)]
    [2, 2, 2]
    """
    if as_array:
        _needs_numpy("ninecheck.generate(as_array=True), which makes a NumPy array,")
    code = _kind_code(kind)
    whole = _whole(count)
    if whole is None or whole < 0:
        raise ValueError(f"count must be an int, 0 or more, not {count!r}")
    wide = _whole(seed)
    if wide is None or not 0 <= wide <= _MAX_SEED:
        raise ValueError(f"seed must be an int from 0 to 2**64 - 1, not {seed!r}")
    start = _whole(first)
    if start is None or start < 0 or start + whole > _MAX_SEED + 1:
        raise ValueError(f"first must be an int from 0, with first + count at most 2**64, not {first!r}")
    width = _LONGEST_TEST_NUMBER if code == Result.MALFORMED else _NUMBER_LENGTH
    too_many = MemoryError(f"generate cannot make {whole} numbers: their {whole * width} bytes do not fit in memory")
    # equivalent mutants: at the edge, the allocation fails with the same
    # error.
    if whole > sys.maxsize // width:
        raise too_many
    try:
        if as_array:
            return _ninecheck.generate(whole, code, wide, start)
        return _ninecheck.generate_list(whole, code, wide, start)
    except MemoryError:
        raise too_many from None


def _whole(value) -> Optional[int]:
    """The value as an int, if it is an integer of any kind (a NumPy one
    too); else None."""
    try:
        return operator.index(value)
    except TypeError:
        return None
