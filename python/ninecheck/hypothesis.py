"""Hypothesis strategies of numbers to test with, made by the rule itself.

Each example is made by the library from Hypothesis's own choices, so it
shrinks as they do: towards the head 00000000 (for malformed texts, towards
the empty text)::

    >>> from hypothesis import find
    >>> from ninecheck.hypothesis import numbers
    >>> find(numbers("invalid"), lambda number: True)
    '000000001'
"""

from __future__ import annotations

from hypothesis import strategies as st

from . import _kind_code, _ninecheck

__all__ = ["numbers"]


def numbers(kind: str = "valid") -> st.SearchStrategy[str]:
    """A strategy of test numbers of ``kind`` ("valid", "invalid" or
    "malformed", as ``ninecheck.generate`` takes them), as str: every
    example is answered with its kind by ``ninecheck.decide``."""
    code = _kind_code(kind)

    @st.composite
    def made(draw: st.DrawFn) -> str:
        number = _ninecheck.generate_by(code, lambda count: draw(st.integers(0, count - 1)))
        return number.decode("ascii")

    return made()
