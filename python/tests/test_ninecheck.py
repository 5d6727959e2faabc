"""The package against the program's answers and its own contract."""

import array
import importlib
import os
import re
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import ninecheck
from shared_cases import shared_cases


NUMBERS, HEADS = shared_cases()
CASES = [(argument, code) for argument, code, _, _ in NUMBERS]


def test_decide_answers_as_the_program_for_every_case():
    for argument, code in CASES:
        assert ninecheck.decide(argument) == code, argument
        assert ninecheck.is_valid(argument) == (code == 0), argument
        try:
            text = argument.decode("utf-8")
        except UnicodeDecodeError:
            continue
        assert ninecheck.decide(text) == code, text


def test_decide_many_answers_as_decide():
    arguments = [argument for argument, _ in CASES]
    codes = [code for _, code in CASES]
    texts = [argument.decode("utf-8", "replace") for argument in arguments]
    assert ninecheck.decide_many(arguments).tolist() == codes
    assert ninecheck.decide_many(iter(arguments)).tolist() == codes
    fixed = np.array(arguments, dtype="S")  # NUL padding is no part of a value
    assert ninecheck.decide_many(fixed).tolist() == codes
    assert ninecheck.decide_many(np.array(texts)).tolist() == [
        ninecheck.decide(text) for text in texts
    ]
    grid = np.array([["123456788", "123456789"], ["", "905180000"]])
    assert ninecheck.decide_many(grid).tolist() == [[0, 1], [2, 0]]
    empty = ninecheck.decide_many([])
    assert empty.dtype == np.int8 and empty.shape == (0,)
    assert ninecheck.decide_many(np.array([], dtype="S9")).shape == (0,)


def test_explain_gives_the_librarys_explanation_for_every_case():
    for argument, code, explanation, _ in NUMBERS:
        assert ninecheck.explain(argument) == explanation, argument
        assert explanation["code"] == code


def test_validate_raises_the_librarys_sentence_and_explanation_for_every_case():
    for argument, code, explanation, sentence in NUMBERS:
        if code == ninecheck.Result.VALID:
            continue
        with pytest.raises(ninecheck.ValidationError) as raised:
            ninecheck.validate(argument)
        assert str(raised.value) == sentence, argument
        assert raised.value.explanation == explanation, argument


def test_calc_check_digit_completes_every_shared_head_or_says_why_not():
    for head, digit, sentence in HEADS:
        if digit is None:
            with pytest.raises(ninecheck.ValidationError) as raised:
                ninecheck.calc_check_digit(head)
            assert str(raised.value) == sentence, head
        else:
            assert ninecheck.calc_check_digit(head) == str(digit), head
            text = head.decode() if isinstance(head, bytes) else head
            assert ninecheck.complete(head) == text.strip(" ") + str(digit), head


def test_compact_trims_spaces_only():
    assert ninecheck.compact("  123 456  ") == "123 456"
    assert ninecheck.compact("\t123456788 ") == "\t123456788"
    # Bytes in, bytes out, whether or not they are UTF-8.
    assert ninecheck.compact(b" \xff ") == b"\xff"


@pytest.mark.parametrize("surrogate", ["\udc80", "\udcff"])
def test_compact_of_a_str_with_a_lone_surrogate_keeps_every_character(surrogate):
    # Such a str has no UTF-8 of its own: its bytes are made for the call,
    # and the answer must be read from them before they go.
    for number in (f" 12{surrogate}45 ", f"{surrogate}", f"  123456{surrogate}8  "):
        assert ninecheck.compact(number) == number.strip(" "), ascii(number)


@pytest.mark.parametrize(
    "number, error, message",
    [
        ("12345678", ninecheck.InvalidLength, "^It has 8 characters, and a number has 9[.]$"),
        ("   ", ninecheck.InvalidLength, "^It is empty, or spaces only[.]$"),
        ("12345678é", ninecheck.InvalidLength, "^It has 10 bytes, and a number has 9 characters"),
        ("1234 5678", ninecheck.InvalidFormat, "reading stopped at character 5[.]$"),
        ("%12345678", ninecheck.InvalidFormat, "reading stopped at character 3[.]$"),
        ("123456789", ninecheck.InvalidChecksum, "^The check digit is 9 and 8 was expected[.]$"),
        ("905180008", ninecheck.InvalidChecksum, "and 0 or 9 was expected[.]$"),
        ("%10101010", ninecheck.InvalidChecksum, "no check digit is accepted"),
    ],
)
def test_validate_raises_what_is_wrong(number, error, message):
    with pytest.raises(error, match=message) as raised:
        ninecheck.validate(number)
    assert isinstance(raised.value, ninecheck.ValidationError)
    assert isinstance(raised.value, ValueError)


def test_decide_names_its_result_and_still_equals_the_code():
    for argument, code in CASES:
        result = ninecheck.decide(argument)
        assert isinstance(result, ninecheck.Result) and result == code, argument
    assert ninecheck.decide("12345678") is ninecheck.Result.MALFORMED
    # An InvalidLength is an InvalidFormat, as validators of identifiers have it.
    with pytest.raises(ninecheck.InvalidFormat):
        ninecheck.validate("1234")


def test_validate_returns_the_compact_number():
    assert ninecheck.validate(" 123456788  ") == "123456788"
    assert ninecheck.validate(b"+12345677") == "+12345677"


@pytest.mark.parametrize(
    "head, error, message",
    [
        ("1234", ninecheck.InvalidLength, "It has 4 characters, and a head has 8."),
        ("   ", ninecheck.InvalidLength, "It is empty, or spaces only."),
        # eight characters of three bytes each
        ("１２３４５６７８", ninecheck.InvalidLength,
         "It has 24 bytes, and a head has 8 characters of one byte each."),
        ("%1010101", ninecheck.InvalidFormat,
         "With its check digit it is not integer text: reading stopped at character 9."),
    ],
)
def test_calc_check_digit_raises_by_kind_with_the_library_sentence(head, error, message):
    with pytest.raises(error) as raised:
        ninecheck.calc_check_digit(head)
    assert type(raised.value) is error and str(raised.value) == message
    assert raised.value.explanation is None


def test_calc_check_digit_trims_as_decide_does():
    assert ninecheck.calc_check_digit(" 12345678 ") == "8"
    assert ninecheck.decide(" 12345678" + ninecheck.calc_check_digit(" 12345678 ")) == 0


def test_a_lone_surrogate_is_the_byte_it_stands_for_on_every_call():
    raw = b"\xff23456788 "
    text = raw.strip(b" ").decode(errors="surrogateescape")
    assert ninecheck.compact(raw) == raw.strip(b" ")
    assert ninecheck.compact(text) == text
    # The first low surrogate is no high one, whatever follows it.
    assert ninecheck.compact("\udc00\udc80") == "\ufffd\udc80"
    assert ninecheck.decide(text) == ninecheck.decide(raw) == 2
    assert ninecheck.explain(text) == ninecheck.explain(raw)
    assert ninecheck.decide_many([text, raw]).tolist() == [2, 2]
    assert ninecheck.decide_many(np.array([text])).tolist() == [2]


@pytest.mark.parametrize("text, read", [
    ("12345678\ud800", "12345678\ufffd"),
    ("\udfff12345678", "\ufffd12345678"),
    ("\udd0012345678", "\ufffd12345678"),  # just past the escaped bytes
    ("\udc7f12345678", "\ufffd12345678"),  # just before them
    ("\ud83d\ude001234567", "\U0001f6001234567"),  # a pair split in two
    ("1234567\ud800\udc80", "1234567\U00010080"),  # a pair, not an escaped byte
    ("\ud800\ud800\udc00", "\ufffd\U00010000"),
    ("\ud800\ue0001234567", "\ufffd\ue0001234567"),  # no low surrogate after it
    # The first and the last code point of each width, after a surrogate.
    ("\ud800\x7f\x80\u07ff\u0800\uffff\U00010000\U0010ffff", "\ufffd\x7f\x80\u07ff\u0800\uffff\U00010000\U0010ffff"),
])
def test_any_other_surrogate_is_read_as_javascript_reads_it(text, read):
    # U+FFFD alone, the character of a pair, in a str, a list and an array.
    utf8 = read.encode()
    assert ninecheck.explain(text) == ninecheck.explain(utf8)
    assert ninecheck.compact(text) == read
    assert ninecheck.decide_many([text]).tolist() == [ninecheck.decide(utf8)]
    assert ninecheck.decide_many(np.array([text, "123456788"])).tolist() == [ninecheck.decide(utf8), 0]
    assert ninecheck.explain("12345678\ud800")["sentence"] == (
        "It has 11 bytes, and a number has 9 characters of one byte each.")


@pytest.mark.parametrize("code_points", [
    [0x31] * 9,
    [0x31] * 8 + [0xE9],  # two bytes
    [0x31] * 7 + [0x20AC, 0x38],  # three
    [0x1F600] + [0x31] * 8,  # four
    # Above U+10FFFF, which no text holds but an array's four bytes can:
    # NumPy makes a str of it, which Python encodes in four bytes too.
    [0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x38, 0x110000],
    [0xFFFFFFFF, 0x32],
])
def test_decide_many_reads_each_code_point_of_an_array_as_its_str_is_read(code_points):
    array = np.array(code_points, dtype="<u4").view(f"<U{len(code_points)}")
    assert ninecheck.decide_many(array).tolist() == [ninecheck.decide(str(array[0]))]


def test_decide_many_reads_arrays_of_any_byte_order_and_shape():
    numbers = ["123456788", "123456789", " 905180000"]
    for dtype in ("<U10", ">U10", "S10"):
        assert ninecheck.decide_many(np.array(numbers, dtype=dtype)).tolist() == [0, 1, 0]
    scalar = ninecheck.decide_many(np.array("123456788", dtype=">U9"))
    assert scalar.shape == () and scalar.item() == 0
    strided = np.array(numbers * 2, dtype="U10")[::2]
    assert ninecheck.decide_many(strided).tolist() == [0, 0, 1]
    for dtype in (">U10", "S10"):
        grid = np.asfortranarray(np.array([numbers, numbers[::-1]], dtype=dtype))
        assert ninecheck.decide_many(grid).tolist() == [[0, 1, 0], [0, 1, 0]], dtype


def test_decide_many_holds_its_numbers_while_another_thread_empties_the_list():
    # The numbers are decided under the GIL, so that no other thread can
    # drop them meanwhile. The number is long and all spaces, so that
    # trimming it takes a while; the other thread, let go as the call
    # starts, empties the list as soon as it holds the GIL, and tells when.
    # The main thread lets go of the GIL only where it must. In a child, so
    # that a crash shows.
    script = textwrap.dedent("""
        import sys, threading, time, ninecheck
        sys.setswitchinterval(60)
        numbers = [b" " * (1 << 30)]
        starting = threading.Event()
        emptied = []
        def empty():
            starting.wait()
            numbers.clear()
            emptied.append(time.perf_counter())
        other = threading.Thread(target=empty)
        other.start()
        starting.set()
        codes = ninecheck.decide_many(numbers).tolist()
        end = time.perf_counter()
        other.join()
        print(codes, "emptied after the call" if emptied[0] > end else "emptied during the call")
    """)
    child = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=120)
    assert child.returncode == 0, child.stderr
    assert child.stdout == b"[2] emptied after the call\n"


def test_any_bytes_are_answered():
    assert ninecheck.decide(b"12345678\x00") == 2
    assert ninecheck.decide(b"\x00" * 9) == 2
    assert ninecheck.decide(bytes(range(256))) == 2
    assert ninecheck.decide("１２３４５６７８８") == 2  # full-width digits
    assert ninecheck.decide_many([b"\xff" * 9, "é" * 9]).tolist() == [2, 2]


CALLS = [ninecheck.decide, ninecheck.is_valid, ninecheck.explain, ninecheck.validate, ninecheck.compact,
         ninecheck.calc_check_digit, ninecheck.complete]


@pytest.mark.parametrize("call", CALLS)
def test_any_bytes_like_object_is_read_as_the_bytes_it_holds(call):
    for text in (b" 123456788 ", b" 12345678 ", b"1234"):
        try:
            want = call(text)
        except ninecheck.ValidationError as error:
            want = error
        for held in (bytearray(text), memoryview(text), memoryview(b"." + text)[1:],
                     array.array("b", text), mmap_of(text)):
            try:
                got = call(held)
            except ninecheck.ValidationError as error:
                got = error
            assert type(got) is type(want) and str(got) == str(want), (held, want)


def mmap_of(text):
    import mmap

    mapped = mmap.mmap(-1, len(text))
    mapped.write(text)
    return mapped


@pytest.mark.parametrize("call", CALLS)
@pytest.mark.parametrize("wrong", [123456788, None, 1.5, array.array("i", [1] * 9), memoryview(b"123456788")[::2]])
def test_anything_but_str_or_bytes_is_a_type_error(call, wrong):
    # A buffer of wider items, or one not laid out as one run of bytes, is
    # not a text either.
    with pytest.raises((TypeError, BufferError), match="^expected str or a bytes-like object, not |contiguous"):
        call(wrong)


def test_decide_many_refuses_what_is_not_many_numbers():
    with pytest.raises(TypeError, match="^decide_many takes many numbers, not one: use decide$"):
        ninecheck.decide_many("123456788")
    with pytest.raises(TypeError):
        ninecheck.decide_many([b"123456788", 5])
    with pytest.raises(TypeError):
        ninecheck.decide_many(5)


def test_a_path_the_processor_lacks_is_passed_over_in_silence(tmp_path):
    # The library tells nothing in its host; only checkdigit-batch says why.
    lines = tmp_path / "lines.txt"
    lines.write_bytes(b"123456788\n" * 100)
    script = textwrap.dedent(f"""
        import numpy, ninecheck, ninecheck._ninecheck as module
        print(ninecheck.decide_many(numpy.array([b"123456788"] * 64, "S9")).sum(),
              module.count_range({str(lines)!r}, 0, 1000, None))
    """)
    child = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=120,
                           env=dict(os.environ, CHECKDIGIT_KERNEL="nonsense"))
    assert (child.returncode, child.stdout, child.stderr) == (0, b"0 (100, 0, 0)\n", b"")


def test_the_module_imports_and_answers_where_numpy_cannot_be_imported():
    # In a Python where importing NumPy fails, as where it is missing.
    script = textwrap.dedent("""
        import sys
        sys.modules["numpy"] = None
        import ninecheck
        print(int(ninecheck.decide("123456788")), ninecheck.decide_many(["1"]).tolist())
    """)
    child = subprocess.run([sys.executable, "-c", script], capture_output=True, timeout=120)
    assert (child.returncode, child.stdout) == (0, b"0 [2]\n"), child.stderr


def test_without_numpy_the_codes_are_an_array_of_the_standard_library(monkeypatch):
    monkeypatch.setattr(ninecheck, "np", None)
    codes = ninecheck.decide_many(iter(["123456788", b"123456789", ""]))
    assert type(codes) is array.array and codes.typecode == "b" and codes.tolist() == [0, 1, 2]
    message = ("ninecheck.generate(as_array=True), which makes a NumPy array, needs NumPy, "
               "which is not installed: pip install 'ninecheck[numpy]'")
    with pytest.raises(ImportError, match=f"^{re.escape(message)}$"):
        ninecheck.generate(1, as_array=True)


@pytest.mark.parametrize("module, library, extra", [
    ("ninecheck.hypothesis", "hypothesis", "hypothesis"),
    ("ninecheck.jsonschema", "jsonschema", "jsonschema"),
    ("ninecheck.pandas", "pandas", "pandas"),
    ("ninecheck.dask", "dask", "dask"),
    ("ninecheck.arrow", "pyarrow", "arrow"),
    ("ninecheck.polars", "polars", "polars"),
    ("ninecheck.spark", "pyspark", "spark"),
])
def test_an_optional_module_without_its_library_names_the_extra(monkeypatch, module, library, extra):
    monkeypatch.setitem(sys.modules, library, None)
    monkeypatch.delitem(sys.modules, module, raising=False)
    with pytest.raises(ImportError, match=rf"pip install 'ninecheck\[{extra}\]'"):
        importlib.import_module(module)


def test_codes_of_an_arrow_array_that_do_not_fit_in_memory_are_a_memory_error():
    with pytest.raises(MemoryError):
        ninecheck._ninecheck.decide_arrow(b"", b"", 0, 2**62, False, 0)


def test_the_compiled_module_refuses_a_kind_that_is_no_result():
    for kind in (3, -1):
        with pytest.raises(ValueError, match=f"kind must be 0, 1 or 2, not {kind}"):
            ninecheck._ninecheck.generate(1, kind, 0, 0)
        with pytest.raises(ValueError, match=f"kind must be 0, 1 or 2, not {kind}"):
            ninecheck._ninecheck.generate_by(kind, lambda count: 0)


def test_every_call_is_documented():
    for name in ninecheck.__all__:
        assert getattr(ninecheck, name).__doc__, name
    assert ninecheck.__version__ == os.environ["CHECKDIGIT_VERSION"]
