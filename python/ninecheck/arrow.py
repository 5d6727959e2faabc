"""The answers for Apache Arrow arrays, their buffers read in place.

Each call takes a pyarrow ``StringArray``, ``LargeStringArray``,
``BinaryArray`` or ``LargeBinaryArray`` (their view types cast to the
large ones first, and dictionaries of them decoded), a slice of one, or a
``ChunkedArray`` of them, and
returns an array of the same length, chunked as it was: a null stays null.
The texts are decided where they lie, from the array's offsets and data
buffers, with the GIL released, and the codes keep the array's own validity
bitmap; ``explain`` and ``sentence`` make Python objects, a row at a time.

    >>> import pyarrow as pa
    >>> import ninecheck.arrow
    >>> numbers = pa.array(["123456788", None, " 123456789", "1234"])
    >>> ninecheck.arrow.decide(numbers).to_pylist()
    [0, None, 1, 2]
    >>> ninecheck.arrow.is_valid(numbers.slice(1)).to_pylist()
    [None, False, False]
    >>> ninecheck.arrow.sentence(numbers)[3].as_py()
    'It has 4 characters, and a number has 9.'

``ninecheck.decide_many``, ``is_valid`` and ``explain`` give the same for an
Arrow array; pandas' Arrow-backed strings and polars' columns come here too.
"""

from __future__ import annotations

try:
    import pyarrow as pa
    import pyarrow.compute as pc
except ImportError as missing:
    raise ImportError(f"ninecheck.arrow needs pyarrow ({missing}): pip install 'ninecheck[arrow]'") from missing

from ninecheck import _ninecheck

__all__ = ["decide", "is_valid", "explain", "sentence", "check_digit", "complete", "compact"]

_EMPTY = pa.py_buffer(b"")
# The one offset, 0 (in either width), of an empty array that came without
# its offsets buffer, as Arrow lets an empty array come.
_NO_OFFSETS = pa.py_buffer(bytes(8))


def _read_as(kind: pa.DataType) -> pa.DataType:
    """The type an array of ``kind`` is read as, one of the four layouts of
    offsets: its own, a view type's large type, or strings for an array of
    nulls; any other type is refused."""
    if (pa.types.is_string(kind) or pa.types.is_binary(kind) or pa.types.is_large_string(kind)
            or pa.types.is_large_binary(kind)):
        return kind
    if pa.types.is_string_view(kind):
        return pa.large_string()
    if pa.types.is_binary_view(kind):
        return pa.large_binary()
    if pa.types.is_null(kind):
        return pa.string()
    if pa.types.is_dictionary(kind):
        return _read_as(kind.value_type)  # decoded
    raise TypeError(f"ninecheck.arrow takes arrays of strings or binaries, not {kind}")


def _texts(array: pa.Array) -> tuple[pa.Array, bool]:
    """The array as it is read, and whether its offsets are of 64 bits."""
    kind = _read_as(array.type)
    if kind != array.type:
        array = array.cast(kind)
    return array, pa.types.is_large_string(kind) or pa.types.is_large_binary(kind)


def _decided(array: pa.Array) -> pa.Array:
    """The codes of one array, int8, null where it is null."""
    array, large = _texts(array)
    validity, offsets, data = array.buffers()
    nulls = array.null_count
    # The codes start where the validity bitmap does within its first byte,
    # so that the bitmap is shared as it stands.
    # equivalent mutants: with no bitmap to share, codes after any lead are
    # the same codes.
    lead = array.offset % 8 if nulls else 0
    codes = _ninecheck.decide_arrow(offsets if offsets is not None else _NO_OFFSETS,
                                    # equivalent mutants: pyarrow makes no
                                    # string array without its data, so no
                                    # test can give one; another producer's
                                    # empty array may come without.
                                    data if data is not None else _EMPTY,
                                    array.offset, len(array), large, lead)
    # equivalent mutants: pyarrow slices a buffer at the whole bytes of an
    # offset that is a float.
    bitmap = validity.slice(array.offset // 8) if nulls else None
    return pa.Array.from_buffers(pa.int8(), len(array), [bitmap, pa.py_buffer(codes)], nulls, lead)


def _each_chunk(values, answer, kind: pa.DataType):
    """``answer`` of an array, or of each chunk of a chunked array: arrays of
    type ``kind``."""
    if isinstance(values, pa.ChunkedArray):
        return pa.chunked_array([answer(chunk) for chunk in values.chunks], type=kind)
    if not isinstance(values, pa.Array):
        raise TypeError(f"ninecheck.arrow takes a pyarrow Array or ChunkedArray, not {type(values).__name__}")
    return answer(values)


def decide(values):
    """The code of each text, 0, 1 or 2, as int8."""
    return _each_chunk(values, _decided, pa.int8())


def is_valid(values):
    """Whether each text is valid, as booleans."""
    return _each_chunk(values, lambda array: pc.equal(_decided(array), 0), pa.bool_())


def _rows(array: pa.Array) -> list:
    """The bytes of each text of one array, None where it is null: a string
    array's bytes are read as they are, UTF-8 or not, and its offsets are
    checked as ``decide`` checks them before any text is read."""
    array, large = _texts(array)
    validity, offsets, data = array.buffers()
    return _ninecheck.arrow_texts(offsets if offsets is not None else _NO_OFFSETS,
                                  # equivalent mutants: pyarrow makes no
                                  # string array without its data (as above).
                                  data if data is not None else _EMPTY,
                                  # equivalent mutants: the bitmap of an
                                  # array of no nulls has every bit set.
                                  validity if array.null_count else None, array.offset, len(array), large)


def _per_row(answer, kind: pa.DataType = pa.string()):
    """The answer of each text's bytes, made a row at a time, as an array of
    ``kind``."""
    def each(array: pa.Array) -> pa.Array:
        return pa.array([None if text is None else answer(text) for text in _rows(array)], kind)
    return each


def explain(values):
    """The library's JSON explanation of each text, as strings, byte for
    byte the JSON the database functions give."""
    return _each_chunk(values, _per_row(_ninecheck.explain_json), pa.string())


def sentence(values):
    """The library's sentence of why each text is or is not valid."""
    return _each_chunk(values, _per_row(_ninecheck.sentence), pa.string())


def check_digit(values):
    """The digit that completes each head (eight characters once trimmed)
    into a valid number, as int8, the plain one inside the shifted block;
    null where no digit does, as the database functions give it."""
    return _each_chunk(values, _per_row(lambda head: _ninecheck.complete(head)[0], pa.int8()), pa.int8())


def complete(values):
    """Each head, trimmed of spaces, followed by its check digit; null where
    no digit completes it."""
    return _each_chunk(values, _per_row(lambda head: _ninecheck.complete(head)[1]), pa.string())


def _compacted(array: pa.Array) -> pa.Array:
    """The texts of one array without their spaces at either end, of the
    type the array is read as: strings stay strings, binaries binaries, and
    the bytes of a string that are not UTF-8 stay as they were."""
    kind = _read_as(array.type)
    binary = pa.large_binary() if pa.types.is_large_string(kind) or pa.types.is_large_binary(kind) else pa.binary()
    return _per_row(_ninecheck.compact, binary)(array).view(kind)


def compact(values):
    """Each text without its leading and trailing spaces, as the program
    trims its argument; a string array gives strings and a binary one
    binaries (a view type's as its large type)."""
    kind = _read_as(values.type) if isinstance(values, pa.ChunkedArray) else None
    return _each_chunk(values, _compacted, kind)
