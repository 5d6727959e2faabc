"""The Series accessor: the package's answers, with missing values kept."""

import re

import numpy as np
import pandas as pd
import pytest

import ninecheck
import ninecheck.pandas  # noqa: F401  (registers s.ninecheck)


@pytest.mark.parametrize("dtype", [object, "string"])
def test_each_value_is_answered_and_missing_ones_stay_missing(dtype):
    values = ["123456788", " 123456789 ", None, "12345678", "905180000"]
    if dtype is object:
        values += [np.nan, b"+12345677"]
    series = pd.Series(values, dtype=dtype, index=range(10, 10 + len(values)), name="n")
    present = [value for value in values if isinstance(value, (str, bytes))]

    codes = series.ninecheck.decide()
    assert codes.dtype == "Int8" and codes.name == "n"
    assert codes.index.equals(series.index)
    assert codes.isna().tolist() == series.isna().tolist()
    assert codes.dropna().tolist() == [int(ninecheck.decide(value)) for value in present]

    valid = series.ninecheck.is_valid()
    assert valid.dtype == "boolean"
    assert valid.isna().tolist() == series.isna().tolist()
    assert valid.dropna().tolist() == [ninecheck.is_valid(value) for value in present]

    explained = series.ninecheck.explain()
    assert [None if e is None else e for e in explained] == [
        ninecheck.explain(value) if isinstance(value, (str, bytes)) else None
        for value in values
    ]
    # The texts are the column's kind of strings, missing as it holds them.
    missing = None if dtype is object else pd.NA
    compacted = series.ninecheck.compact()
    assert compacted.dtype == series.dtype
    assert compacted.tolist() == [
        ninecheck.compact(value) if isinstance(value, (str, bytes)) else missing for value in values]
    completed = series.ninecheck.complete()
    assert completed.index.equals(series.index) and completed.name == "n" and completed.dtype == series.dtype
    assert completed.tolist() == [
        ninecheck.complete(value) if isinstance(value, (str, bytes)) and len(ninecheck.compact(value)) == 8
        else missing for value in values]
    assert series.ninecheck.sentence().dtype == series.dtype


def test_an_empty_series_gives_empty_results():
    empty = pd.Series([], dtype=object)
    assert empty.ninecheck.decide().dtype == "Int8"
    assert len(empty.ninecheck.is_valid()) == 0
    # The answers that are str or dict are objects, whatever pandas would
    # make of them.
    for answer in ("explain", "compact", "sentence", "complete"):
        assert getattr(empty.ninecheck, answer)().dtype == object, answer


@pytest.mark.parametrize("series, column, read, held", [
    (pd.Series([123456788, 12345678], name="number"), "'number'", "{'number': str}", "int64"),
    (pd.Series([1.5, np.nan]), "the Series", "str", "float64"),
    (pd.Series(["123456788", 5], name="id"), "'id'", "{'id': str}", "object holding mixed-integer"),
    (pd.Series(["123456788", 1.5, None], name="id"), "'id'", "{'id': str}", "object holding mixed"),
])
def test_a_column_that_is_no_text_is_refused_saying_how_to_read_it(series, column, read, held):
    message = (f"s.ninecheck needs a column of text, but {column} is {held}: read it as text, "
               f"as pd.read_csv(path, dtype={read}) does, which also keeps its leading zeros")
    for answer in ("decide", "is_valid", "explain", "compact", "complete"):
        with pytest.raises(TypeError, match=f"^{re.escape(message)}$"):
            getattr(series.ninecheck, answer)()


@pytest.mark.parametrize("dtype", ["float64", object, "Int64", "string"])
def test_a_column_of_missing_values_alone_is_answered_as_missing(dtype):
    # read_csv gives an empty column as float64 of NaN.
    series = pd.Series([None, None], dtype=dtype)
    assert series.ninecheck.decide().isna().all() and series.ninecheck.is_valid().isna().all()
    for answer in ("explain", "compact", "sentence", "complete"):
        assert getattr(series.ninecheck, answer)().isna().all(), answer
