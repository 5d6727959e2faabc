"""The ``ninecheck`` accessor of pandas Series, registered on import.

    >>> import pandas as pd
    >>> import ninecheck.pandas
    >>> s = pd.Series(["123456788", " 123456789 ", None, "12345678"])
    >>> s.ninecheck.decide().tolist()
    [0, 1, <NA>, 2]
    >>> s.ninecheck.is_valid().tolist()
    [True, False, <NA>, False]

A missing value (None, NaN, ``pd.NA``) gives a missing result, as pandas'
own string methods do; every other value must be a str or bytes. The codes
are nullable ``Int8`` and ``is_valid`` nullable ``boolean``; ``explain``
gives the dicts of :func:`ninecheck.explain`, None where a value is missing.
"""

from __future__ import annotations

import numpy as np
import pandas as pd

import ninecheck

__all__ = ["NinecheckAccessor"]


@pd.api.extensions.register_series_accessor("ninecheck")
class NinecheckAccessor:
    """``s.ninecheck``: the answers of ninecheck for each value of ``s``."""

    def __init__(self, series: pd.Series) -> None:
        self._series = series

    def _present(self) -> tuple[np.ndarray, np.ndarray]:
        """The values as an object array, and where they are missing."""
        missing = self._series.isna().to_numpy()
        values = self._series.to_numpy(dtype=object, na_value=None)
        return values, missing

    def decide(self) -> pd.Series:
        """The code of each value, 0, 1 or 2, as nullable Int8.

        >>> pd.Series(["900000005", pd.NA], dtype="string").ninecheck.decide().dtype
        Int8Dtype()
        """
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

        >>> pd.Series(["900000003"]).ninecheck.explain()[0]
        {'result': 'invalid', 'code': 1, 'expected': [4, 5]}
        """
        values, missing = self._present()
        explained = [None if gone else ninecheck.explain(value)
                     for value, gone in zip(values, missing)]
        return pd.Series(explained, index=self._series.index, name=self._series.name,
                         dtype=object)
