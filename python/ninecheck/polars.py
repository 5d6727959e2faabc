"""The ``ninecheck`` namespace of polars expressions and Series, registered
on import: each column decided on its Arrow buffers by ``ninecheck.arrow``.

    >>> import polars as pl
    >>> import ninecheck.polars
    >>> frame = pl.DataFrame({"n": ["123456788", None, "123456789"]})
    >>> frame.select(pl.col("n").ninecheck.is_valid())["n"].to_list()
    [True, None, False]
    >>> frame["n"].ninecheck.decide().to_list()
    [0, None, 1]

``decide`` gives ``Int8`` codes, ``is_valid`` ``Boolean``, ``explain`` the
library's JSON text of each and ``sentence`` its sentence, as ``String``; a
null stays null. A column of another type than ``String``, ``Binary``,
``Categorical`` or ``Enum`` is refused: a column of numbers read as integers
has lost its leading zeros.
"""

from __future__ import annotations

try:
    import polars as pl
except ImportError as missing:
    raise ImportError(
        f"ninecheck.polars needs polars and pyarrow ({missing}): pip install 'ninecheck[polars]'") from missing

from ninecheck import arrow

__all__ = ["NinecheckExpr", "NinecheckSeries"]

# Each answer: the call of ninecheck.arrow, and the polars type it gives.
_ANSWERS = {
    "decide": (arrow.decide, pl.Int8),
    "is_valid": (arrow.is_valid, pl.Boolean),
    "explain": (arrow.explain, pl.String),
    "sentence": (arrow.sentence, pl.String),
}


def _answered(series: pl.Series, name: str) -> pl.Series:
    # A Categorical or an Enum is strings too, which its Arrow dictionary
    # holds.
    if series.dtype not in (pl.String, pl.Binary, pl.Null) and not isinstance(series.dtype, (pl.Categorical, pl.Enum)):
        raise TypeError(f"ninecheck needs a column of text, but {series.name!r} is {series.dtype}: read it as "
                        "text, which also keeps its leading zeros")
    # The Arrow array's type is the answer's.
    return pl.Series(series.name, _ANSWERS[name][0](series.to_arrow()))


@pl.api.register_series_namespace("ninecheck")
class NinecheckSeries:
    """``s.ninecheck``: the answers of ninecheck for each value of ``s``."""

    def __init__(self, series: pl.Series) -> None:
        self._series = series

    def decide(self) -> pl.Series:
        """The code of each value, 0, 1 or 2."""
        return _answered(self._series, "decide")

    def is_valid(self) -> pl.Series:
        """Whether each value is valid."""
        return _answered(self._series, "is_valid")

    def explain(self) -> pl.Series:
        """The library's JSON explanation of each value."""
        return _answered(self._series, "explain")

    def sentence(self) -> pl.Series:
        """The library's sentence of why each value is or is not valid."""
        return _answered(self._series, "sentence")


@pl.api.register_expr_namespace("ninecheck")
class NinecheckExpr:
    """``pl.col(name).ninecheck``: the same answers in an expression."""

    def __init__(self, expr: pl.Expr) -> None:
        self._expr = expr

    def _mapped(self, name: str) -> pl.Expr:
        return self._expr.map_batches(lambda series: _answered(series, name), return_dtype=_ANSWERS[name][1],
                                      # equivalent mutants: a function that is
                                      # not elementwise is given the column
                                      # whole, which changes only speed.
                                      is_elementwise=True)

    def decide(self) -> pl.Expr:
        """The code of each value, 0, 1 or 2."""
        return self._mapped("decide")

    def is_valid(self) -> pl.Expr:
        """Whether each value is valid."""
        return self._mapped("is_valid")

    def explain(self) -> pl.Expr:
        """The library's JSON explanation of each value."""
        return self._mapped("explain")

    def sentence(self) -> pl.Expr:
        """The library's sentence of why each value is or is not valid."""
        return self._mapped("sentence")
