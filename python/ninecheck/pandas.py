"""The ``ninecheck`` accessor of pandas Series, registered on import.

    >>> import pandas as pd
    >>> import ninecheck.pandas
    >>> s = pd.Series(["123456788", " 123456789 ", None, "12345678"])
    >>> s.ninecheck.decide().tolist()
    [0, 1, <NA>, 2]
    >>> s.ninecheck.is_valid().tolist()
    [True, False, <NA>, False]

    >>> s.ninecheck.compact().tolist()
    ['123456788', '123456789', None, '12345678']
    >>> pd.Series(["12345678", "1234"]).ninecheck.complete().tolist()
    ['123456788', None]

A missing value (None, NaN, ``pd.NA``) gives a missing result, as pandas'
own string methods do; every other value must be a str or bytes. The codes
are nullable ``Int8`` and ``is_valid`` nullable ``boolean``; ``explain``
gives the dicts of :func:`ninecheck.explain`, ``sentence`` the library's
sentence of each, ``compact`` the values without
their spaces at either end, and ``complete`` each head followed by the digit
that completes it, missing where a value is missing or no digit completes
it. Their texts are of the column's own kind of strings, as ``s.str`` gives
them: pandas' strings (pandas 3's ``str``) for pandas' strings, with their
missing value, Arrow's for Arrow's, objects for objects. A column of missing
values alone, of any dtype, is answered as missing.

A column of Arrow-backed strings (pandas 3's ``str``, ``string[pyarrow]``,
or an ``ArrowDtype`` of strings or binaries) is decided where its Arrow
buffers lie, by ``ninecheck.arrow``, for the same answers.

A column of numbers is text: one that ``read_csv`` made integers has lost
its leading zeros, and is refused with a message that says how to read it
as text (``pd.read_csv(path, dtype={"number": str})``).
"""

from __future__ import annotations

try:
    import numpy as np
    import pandas as pd
except ImportError as missing:
    raise ImportError(
        f"ninecheck.pandas needs pandas and NumPy ({missing}): pip install 'ninecheck[pandas]'") from missing

import ninecheck
from ninecheck import _ninecheck

__all__ = ["NinecheckAccessor"]


@pd.api.extensions.register_series_accessor("ninecheck")
class NinecheckAccessor:
    """``s.ninecheck``: the answers of ninecheck for each value of ``s``."""

    def __init__(self, series: pd.Series) -> None:
        self._series = series

    def _present(self) -> tuple[np.ndarray, np.ndarray]:
        """The values as an object array, and where they are missing; a
        column that does not hold text is refused.

        >>> pd.Series([123456788], name="number").ninecheck.decide()  # doctest: +ELLIPSIS
        Traceback (most recent call last):
        ...
        TypeError: s.ninecheck needs a column of text, but 'number' is int64: read it as text, ...
        """
        missing = self._series.isna().to_numpy()
        values = self._series.to_numpy()
        held = pd.api.types.infer_dtype(values)
        # A column of missing values alone (read_csv's float64 of NaN for an
        # empty column) holds no value that is not text.
        text = held in ("string", "bytes") or missing.all() or (
            held == "mixed" and all(isinstance(value, (str, bytes)) for value in values[~missing]))
        if not text:
            name = self._series.name
            dtype = self._series.dtype if self._series.dtype != object else f"object holding {held}"
            column, read = (f"{name!r}", f"{{{name!r}: str}}") if name is not None else ("the Series", "str")
            raise TypeError(
                f"s.ninecheck needs a column of text, but {column} is {dtype}: read it as "
                f"text, as pd.read_csv(path, dtype={read}) does, which also keeps "
                "its leading zeros")
        return values, missing

    def _each(self, answer, dtype=object) -> pd.Series:
        """``answer`` of each value present, missing where one is missing,
        in a column of ``dtype``."""
        values, missing = self._present()
        answers = [None if gone else answer(value) for value, gone in zip(values, missing)]
        return pd.Series(answers, index=self._series.index, name=self._series.name, dtype=dtype)

    def _texts(self, answer, keeps_bytes: bool = False) -> pd.Series:
        """``_each`` of an answer that is text, in a column of the strings
        the Series holds, as ``s.str`` gives them: a column of pandas'
        strings (pandas 3's ``str`` among them) or of Arrow's gives its own
        kind of strings, missing values as it holds them; any other column
        gives objects. Where ``keeps_bytes``, the answer is of the value's
        own type, and a column of Arrow's keeps its type; else a column of
        Arrow's gives Arrow's strings."""
        dtype = self._series.dtype
        if isinstance(dtype, pd.StringDtype):
            return self._each(answer, dtype)
        if isinstance(dtype, pd.ArrowDtype):
            import pyarrow as pa

            return self._each(answer, dtype if keeps_bytes else pd.ArrowDtype(pa.string()))
        return self._each(answer)

    def _arrow(self):
        """The column's Arrow array, where its values are kept as Arrow
        strings or binaries; else None."""
        dtype = self._series.dtype
        arrow_strings = isinstance(dtype, pd.StringDtype) and dtype.storage == "pyarrow"
        if not (arrow_strings or isinstance(dtype, pd.ArrowDtype)):
            return None
        import pyarrow as pa

        kind = pa.string() if arrow_strings else dtype.pyarrow_dtype
        text = (pa.types.is_string, pa.types.is_large_string, pa.types.is_string_view,
                pa.types.is_binary, pa.types.is_large_binary, pa.types.is_binary_view)
        if not any(test(kind) for test in text):
            return None
        return pa.array(self._series.array)

    def decide(self) -> pd.Series:
        """The code of each value, 0, 1 or 2, as nullable Int8.

        >>> pd.Series(["900000005", pd.NA], dtype="string").ninecheck.decide().dtype
        Int8Dtype()
        """
        arrow = self._arrow()
        if arrow is not None:
            from ninecheck import arrow as answers

            import pyarrow as pa

            codes = answers.decide(arrow).to_pandas(types_mapper={pa.int8(): pd.Int8Dtype()}.get)
            return pd.Series(codes.array, index=self._series.index, name=self._series.name)
        values, missing = self._present()
        codes = np.zeros(len(values), dtype=np.int8)
        codes[~missing] = ninecheck.decide_many(values[~missing].tolist())
        return pd.Series(
            pd.arrays.IntegerArray(codes, missing), index=self._series.index,
            name=self._series.name,
        )

    def is_valid(self) -> pd.Series:
        """Whether each value is valid, as nullable boolean."""
        codes = self.decide()
        return (codes == ninecheck.Result.VALID).astype("boolean")

    def explain(self) -> pd.Series:
        """The explanation of each value, a dict as ``ninecheck.explain``
        gives it, or None for a missing value.

        >>> pd.Series(["123456789"]).ninecheck.explain()[0]
        {'result': 'invalid', 'code': 1, 'expected': [8], 'sentence': 'The check digit is 9 and 8 was expected.'}
        """
        return self._each(ninecheck.explain)

    def compact(self) -> pd.Series:
        """Each value without its leading and trailing spaces: a str for a
        str, bytes for bytes.

        >>> pd.Series([" 123456788 ", pd.NA], dtype="string").ninecheck.compact().tolist()
        ['123456788', <NA>]
        """
        return self._texts(ninecheck.compact, keeps_bytes=True)

    def sentence(self) -> pd.Series:
        """The library's sentence of why each value is or is not a valid
        number, or missing for a missing value.

        >>> pd.Series(["123456789", "123456788", None]).ninecheck.sentence().tolist()
        ['The check digit is 9 and 8 was expected.', 'It is a valid number.', None]
        """
        return self._texts(_ninecheck.sentence)

    def complete(self) -> pd.Series:
        """Each value, a head, completed into a valid number by the digit of
        :func:`ninecheck.calc_check_digit`; missing where no digit completes
        it.

        >>> pd.Series([" 90518000 "]).ninecheck.complete()[0]
        '905180009'
        """
        return self._texts(lambda head: _ninecheck.complete(head)[1])
