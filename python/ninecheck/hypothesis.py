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

try:
    from hypothesis import strategies as st
except ImportError as missing:
    raise ImportError(
        f"ninecheck.hypothesis needs Hypothesis ({missing}): pip install 'ninecheck[hypothesis]'") from missing

from . import _kind_code, _ninecheck

__all__ = ["numbers"]


def _drawn(draw: st.DrawFn, kind: str) -> str:
    """The test number of ``kind`` made from Hypothesis's choices."""
    code = _kind_code(kind)
    return _ninecheck.generate_by(code, lambda count: draw(st.integers(0, count - 1))).decode()  # ASCII


# Named as the call that makes it, so that a strategy shows what it makes:
# numbers('invalid').
_drawn.__name__ = _drawn.__qualname__ = "numbers"
_strategy = st.composite(_drawn)


def numbers(kind: str = "valid") -> st.SearchStrategy[str]:
    """A strategy of test numbers of ``kind`` ("valid", "invalid" or
    "malformed", as ``ninecheck.generate`` takes them), as str: every
    example is answered with its kind by ``ninecheck.decide``.

    >>> numbers("invalid")
    numbers('invalid')
    """
    _kind_code(kind)  # a kind that is none of them is refused at once
    return _strategy(kind)
