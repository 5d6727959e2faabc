"""Arrow arrays, pandas' Arrow-backed strings and polars columns: the shared
case table answered as the program answers it, read from the buffers in
place, in every layout, sliced at every offset, with nulls kept; and buffers
that do not hold what their offsets say refused. Run in a Python with
pyarrow, pandas 3 and polars (with_arrow.sh)."""

import json
import re
import subprocess
import sys

import pytest

# Where the extras are not installed, as an sdist's tests may run, there is
# nothing here to test.
pa = pytest.importorskip("pyarrow", reason="needs the extra ninecheck[arrow]")
pl = pytest.importorskip("polars", reason="needs the extra ninecheck[polars]")

import pandas as pd  # noqa: E402
import ninecheck  # noqa: E402
import ninecheck.arrow  # noqa: E402
import ninecheck.pandas  # noqa: E402,F401  (registers s.ninecheck)
import ninecheck.polars  # noqa: E402,F401  (registers the polars namespaces)
from shared_cases import shared_cases  # noqa: E402

NUMBERS, HEADS = shared_cases()
# Every case, a null after every third, as bytes and (where they are UTF-8)
# as str.
TEXTS = [None if index % 3 == 2 else number for index, (number, *_) in enumerate(NUMBERS * 2)]
# The program's code and the library's explanation of each case, as the
# table holds them.
CODE = {number: code for number, code, _, _ in NUMBERS}
EXPLANATION = {number: explanation for number, _, explanation, _ in NUMBERS}
CODES = [None if text is None else CODE[text] for text in TEXTS]


def _utf8(text):
    try:
        return text.decode()
    except UnicodeDecodeError:
        return None


# The texts that are UTF-8, as str.
WORDS = [None if text is None else _utf8(text) for text in TEXTS if text is None or _utf8(text) is not None]
LAYOUTS = [(TEXTS, kind) for kind in (pa.binary(), pa.large_binary(), pa.binary_view())] + \
          [(WORDS, kind) for kind in (pa.string(), pa.large_string(), pa.string_view())]


def expected(values):
    return [None if value is None else CODE[value if isinstance(value, bytes) else value.encode()]
            for value in values]


@pytest.mark.parametrize("values, kind", LAYOUTS, ids=[str(kind) for _, kind in LAYOUTS])
def test_every_layout_and_slice_is_decided_as_the_library_decides(values, kind):
    array = pa.array(values, kind)
    want = expected(values)
    for start in range(10):
        part = array.slice(start, len(values) - start - 1)
        assert ninecheck.arrow.decide(part).to_pylist() == want[start:len(values) - 1], start
        assert ninecheck.arrow.is_valid(part).to_pylist() == [
            None if code is None else code == 0 for code in want[start:len(values) - 1]], start
    chunked = pa.chunked_array([array.slice(0, 7), array.slice(7, 0), array.slice(7)])
    codes = ninecheck.decide_many(chunked)
    assert isinstance(codes, pa.ChunkedArray) and codes.num_chunks == 3 and codes.type == pa.int8()
    assert codes.to_pylist() == want
    assert ninecheck.decide_many(pa.chunked_array([], kind)).to_pylist() == []


def test_the_explanation_and_the_sentence_are_the_librarys():
    array = pa.array(TEXTS, pa.binary())
    explained = ninecheck.explain(array).to_pylist()
    sentences = ninecheck.arrow.sentence(array).to_pylist()
    assert ninecheck.is_valid(array).to_pylist() == [None if code is None else code == 0 for code in CODES]
    for text, json_text, sentence in zip(TEXTS, explained, sentences):
        if text is None:
            assert json_text is None and sentence is None
            continue
        assert json.loads(json_text) == EXPLANATION[text], text
        assert sentence == EXPLANATION[text]["sentence"], text


@pytest.mark.parametrize("kind", [pa.binary(), pa.large_binary(), pa.binary_view(), pa.string(), pa.string_view()])
def test_heads_are_completed_and_texts_compacted_as_the_library_does(kind):
    binary = "binary" in str(kind)
    heads = [head for head, _, _ in HEADS if binary or _utf8(head) is not None]
    values = [None if index % 4 == 3 else head if binary else head.decode() for index, head in enumerate(heads)]
    digit = {head: digit for head, digit, _ in HEADS}
    array = pa.chunked_array([pa.array(values[:5], kind), pa.array(values[5:], kind)])
    digits = ninecheck.arrow.check_digit(array)
    assert digits.type == pa.int8()
    want = [None if value is None else digit[value if binary else value.encode()] for value in values]
    assert digits.to_pylist() == want
    trimmed = [None if value is None else value.strip(b" " if binary else " ") for value in values]
    assert ninecheck.arrow.complete(array).to_pylist() == [
        None if d is None else (t.decode() if binary else t) + str(d) for t, d in zip(trimmed, want)]
    compacted = ninecheck.arrow.compact(array)
    assert compacted.type == {pa.binary_view(): pa.large_binary(), pa.string_view(): pa.large_string()}.get(kind, kind)
    assert compacted.to_pylist() == trimmed
    assert ninecheck.arrow.compact(pa.array([" 1 "])).to_pylist() == ["1"]


@pytest.mark.parametrize("large", [False, True])
def test_offsets_that_do_not_fit_their_buffers_are_refused(large):
    # pyarrow's own checks take some of these when an array is made; the
    # module's call is held to all of them, as any producer may hand them,
    # for offsets of either width.
    decide_arrow = ninecheck._ninecheck.decide_arrow
    width = pa.int64() if large else pa.int32()
    data = pa.py_buffer(b"123456788123456789")
    for offsets, says in (([0, 9, 4], "fall"), ([9, 4, 18], "fall"), ([0, 9, 19], "beyond its data"),
                          ([-1, 9, 18], "fall")):
        buffer = pa.array(offsets, width).buffers()[1]
        with pytest.raises(ValueError, match=says):
            decide_arrow(buffer, data, 0, 2, large, 0)
    buffer = pa.array([0, 9, 18], width).buffers()[1]
    for first, count in ((0, 3), (1, 2), (4, 0)):
        with pytest.raises(ValueError, match="beyond its offsets buffer"):
            decide_arrow(buffer, data, first, count, large, 0)
    assert list(decide_arrow(buffer, data, 1, 1, large, 3)) == [0, 0, 0, 1]
    arrow_texts = ninecheck._ninecheck.arrow_texts
    assert arrow_texts(buffer, data, pa.py_buffer(b"\x02"), 0, 2, large) == [None, b"123456789"]
    assert arrow_texts(buffer, data, None, 0, 2, large) == [b"123456788", b"123456789"]
    with pytest.raises(ValueError, match="validity bitmap is shorter"):
        arrow_texts(buffer, data, pa.py_buffer(b""), 0, 2, large)
    # Offsets one byte off their alignment are read all the same.
    odd = pa.py_buffer(b"\0" + buffer.to_pybytes()).slice(1)
    array = pa.Array.from_buffers(pa.large_string() if large else pa.string(), 2, [None, odd, data])
    assert ninecheck.arrow.decide(array).to_pylist() == [0, 1]


CALLS = {"decide": pa.int8(), "is_valid": pa.bool_(), "explain": pa.string(), "sentence": pa.string(),
         "check_digit": pa.int8(), "complete": pa.string(), "compact": pa.string()}


@pytest.mark.parametrize("call", CALLS)
def test_what_is_no_array_of_texts_is_refused(call):
    answer = getattr(ninecheck.arrow, call)
    for values in (pa.array([123456788]), pa.array([[1]])):
        with pytest.raises(TypeError, match="^ninecheck.arrow takes arrays of strings or binaries, not "):
            answer(values)
    with pytest.raises(TypeError, match="^ninecheck.arrow takes a pyarrow Array or ChunkedArray, not list$"):
        answer(["123456788"])


@pytest.mark.parametrize("call", CALLS)
def test_offsets_that_fall_are_refused_by_every_call_before_a_text_is_read(call):
    offsets = pa.array([0, 9, 4], pa.int32()).buffers()[1]
    array = pa.Array.from_buffers(pa.string(), 2, [None, offsets, pa.py_buffer(b"123456788123456789")])
    with pytest.raises(ValueError, match="^the array's offsets fall or lie beyond its data buffer$"):
        getattr(ninecheck.arrow, call)(array)


@pytest.mark.parametrize("large", [False, True])
def test_strings_that_are_not_utf8_are_answered_as_their_bytes(large):
    # A string array holds whatever bytes its producer put there (a CSV
    # file's, a cast from binary): every call reads them as a binary's.
    binary = pa.array(TEXTS, pa.large_binary() if large else pa.binary())
    strings = binary.view(pa.large_string() if large else pa.string())
    for call in CALLS:
        answer = getattr(ninecheck.arrow, call)
        got, want = answer(strings), answer(binary)
        if call == "compact":
            assert got.type == strings.type, call
            got = got.view(binary.type)
        assert got.to_pylist() == want.to_pylist(), call
    bad = pa.array([b"1234567\xff"]).view(pa.string())
    assert json.loads(ninecheck.arrow.explain(bad)[0].as_py())["length"] == 8


def test_dictionaries_of_texts_are_answered_as_their_values():
    values = pa.array(["123456788", None, "123456789", "123456788"])
    for call in CALLS:
        answer = getattr(ninecheck.arrow, call)
        assert answer(values.dictionary_encode()).to_pylist() == answer(values).to_pylist(), call


@pytest.mark.parametrize("call, kind", CALLS.items())
def test_empty_arrays_of_every_make_give_empty_answers_of_their_type(call, kind):
    answer = getattr(ninecheck.arrow, call)
    # An empty array may come without offsets; a chunked one of no chunks
    # has only its type.
    for empty in (pa.Array.from_buffers(pa.string(), 0, [None, None, pa.py_buffer(b"")]),
                  pa.Array.from_buffers(pa.large_binary(), 0, [None, None, pa.py_buffer(b"")]),
                  pa.array([], pa.string())):
        assert answer(empty).to_pylist() == [], empty.type
    chunked = answer(pa.chunked_array([], pa.string()))
    assert chunked.type == kind and chunked.num_chunks == 0
    assert answer(pa.nulls(2)).to_pylist() == [None, None]


@pytest.mark.parametrize("kind", [pa.binary(), pa.large_binary()])
def test_binaries_that_are_not_utf8_are_compacted_as_bytes(kind):
    assert ninecheck.arrow.compact(pa.array([b" \xff12 ", None], kind)).to_pylist() == [b"\xff12", None]


@pytest.mark.parametrize("dtype", ["str", "string[pyarrow]", pd.ArrowDtype(pa.string()),
                                   pd.ArrowDtype(pa.large_binary())])
def test_pandas_arrow_strings_are_decided_in_place_with_nulls_kept(dtype, monkeypatch):
    values = WORDS if "binary" not in str(dtype) else TEXTS
    series = pd.Series(values, dtype=dtype, name="n", index=range(5, 5 + len(values)))
    read = []
    decide = ninecheck.arrow.decide
    monkeypatch.setattr(ninecheck.arrow, "decide", lambda array: read.append(array) or decide(array))
    codes = series.ninecheck.decide()
    assert len(read) == 1 and read[0].to_pylist() == values
    assert codes.dtype == "Int8" and codes.name == "n" and codes.index.equals(series.index)
    assert [None if pd.isna(code) else int(code) for code in codes] == expected(values)
    valid = series.ninecheck.is_valid()
    assert valid.dtype == "boolean"
    assert [None if pd.isna(value) else bool(value) for value in valid] == [
        None if code is None else code == 0 for code in expected(values)]
    assert series.iloc[3:].ninecheck.decide().tolist() == codes.iloc[3:].tolist()


@pytest.mark.parametrize("dtype, texts", [("str", "str"), (pd.ArrowDtype(pa.string()), pd.ArrowDtype(pa.string())),
                                          (pd.ArrowDtype(pa.binary()), pd.ArrowDtype(pa.string()))])
def test_pandas_arrow_strings_give_texts_of_their_own_kind(dtype, texts):
    # As s.str gives them: pandas 3's str for str, its NaN for a missing one.
    binary = "binary" in str(dtype)
    values = [b" 12345678 ", None] if binary else [" 12345678 ", None]
    series = pd.Series(values, dtype=dtype)
    missing = series.iloc[1]
    compacted = series.ninecheck.compact()
    assert compacted.dtype == dtype
    assert compacted.iloc[0] == values[0].strip(b" " if binary else " ") and compacted.iloc[1] is missing
    for answer, first in (("complete", "123456788"), ("sentence", "It has 8 characters, and a number has 9.")):
        answered = getattr(series.ninecheck, answer)()
        assert answered.dtype == texts, answer
        assert answered.iloc[0] == first and answered.isna().iloc[1], answer


def _answers(values):
    """What each call of the polars namespace must give for ``values``."""
    codes = expected(values)
    explained = [None if value is None else EXPLANATION[value if isinstance(value, bytes) else value.encode()]
                 for value in values]
    return {
        "decide": codes,
        "is_valid": [None if code is None else code == 0 for code in codes],
        "explain": explained,
        "sentence": [None if explanation is None else explanation["sentence"] for explanation in explained],
    }


@pytest.mark.parametrize("values, dtype", [(WORDS, pl.String), (TEXTS, pl.Binary), (WORDS, pl.Categorical)],
                         ids=["String", "Binary", "Categorical"])
def test_polars_columns_are_answered_by_expression_and_by_series(values, dtype):
    frame = pl.DataFrame({"n": pl.Series(values, dtype=dtype)})
    for name, want in _answers(values).items():
        by_expression = frame.select(getattr(pl.col("n").ninecheck, name)())["n"]
        by_series = getattr(frame["n"].ninecheck, name)()
        assert by_expression.dtype == by_series.dtype == {"decide": pl.Int8, "is_valid": pl.Boolean}.get(
            name, pl.String), name
        assert by_series.name == "n", name
        got = [by_expression.to_list(), by_series.to_list()]
        if name == "explain":
            got = [[None if text is None else json.loads(text) for text in answers] for answers in got]
        assert got == [want, want], name
    assert frame["n"].slice(4).ninecheck.decide().to_list() == expected(values)[4:]
    with pytest.raises(Exception, match="needs a column of text"):
        pl.DataFrame({"n": [123456788]}).select(pl.col("n").ninecheck.decide())
    message = "ninecheck needs a column of text, but 'n' is Int64: read it as text, which also keeps its leading zeros"
    with pytest.raises(TypeError, match=f"^{re.escape(message)}$"):
        pl.Series("n", [123456788]).ninecheck.decide()


def test_a_pandas_arrow_column_of_no_text_is_refused_as_any_column_of_no_text():
    with pytest.raises(TypeError, match="needs a column of text"):
        pd.Series([123456788], dtype="int64[pyarrow]").ninecheck.decide()


# Eight threads whose first call each is of a NumPy array: under NumPy 2 the
# first use of NumPy's C API imports a module, and the module must have done
# that before any thread can meet another there. Each run is a fresh
# process, since only a process's first arrays can meet so.
FIRST_ARRAYS_OF_THREADS = """
import threading, numpy as np, ninecheck
a = np.array([b"123456788", b"123456789"] * 1000, dtype="S9")
def work():
    for _ in range(3): ninecheck.decide_many(a)
ts = [threading.Thread(target=work) for _ in range(8)]
[t.start() for t in ts]; [t.join() for t in ts]
"""


def test_the_first_arrays_of_many_threads_are_decided_without_a_deadlock():
    runs = [subprocess.Popen([sys.executable, "-c", FIRST_ARRAYS_OF_THREADS]) for _ in range(12)]
    try:
        assert [run.wait(timeout=60) for run in runs] == [0] * len(runs)
    finally:
        for run in runs:
            run.kill()
