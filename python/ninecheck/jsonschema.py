"""The JSON Schema format ``ninecheck`` for the ``jsonschema`` package: a
string that is a valid number, checked by the library's rule.

    >>> import jsonschema
    >>> from ninecheck.jsonschema import format_checker
    >>> schema = {"type": "string", "format": "ninecheck"}
    >>> jsonschema.validate(" 123456788 ", schema, format_checker=format_checker)
    >>> try:
    ...     jsonschema.validate("123456789", schema, format_checker=format_checker)
    ... except jsonschema.ValidationError as error:
    ...     print(error.message)
    ...     print(error.cause)
    '123456789' is not a 'ninecheck'
    The check digit is 9 and 8 was expected.

The error's ``cause`` is ``ninecheck.validate``'s error, whose message is
the library's sentence. The format is the one the npm package's
``ajvFormat`` and the pydantic type ``ninecheck.pydantic.ValidNumber`` name.
"""

from __future__ import annotations

try:
    import jsonschema
except ImportError as missing:
    raise ImportError(
        f"ninecheck.jsonschema needs jsonschema ({missing}): pip install 'ninecheck[jsonschema]'") from missing

import ninecheck

__all__ = ["FORMAT", "add_format", "format_checker"]

#: The JSON Schema format of a valid number.
FORMAT = "ninecheck"


def _is_number(value: object) -> bool:
    """True for a valid number; ``ninecheck.validate``'s error, which says
    why, for any other str. A format says nothing of a value that is no
    string, as JSON Schema has it. A JSON string is UTF-16, so a surrogate
    it holds alone is read as the npm package's ``ajvFormat`` reads it."""
    if isinstance(value, str):
        ninecheck.validate(ninecheck._as_utf16_holds(value))
    return True


def add_format(checker: jsonschema.FormatChecker) -> jsonschema.FormatChecker:
    """Add the format ``ninecheck`` to ``checker``, and return it."""
    checker.checks(FORMAT, raises=ninecheck.ValidationError)(_is_number)
    return checker


#: A ``jsonschema.FormatChecker`` of every format ``jsonschema`` knows, and
#: ``ninecheck``.
format_checker = add_format(jsonschema.FormatChecker())
