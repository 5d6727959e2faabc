"""The package against the program's answers and its own contract."""

import os
import subprocess

import numpy as np
import pytest

import checkdigit


def argument_cases():
    """The shared table of arguments and the program's codes for them."""
    lines = subprocess.run(
        [os.environ["CHECKDIGIT_CASES"]], check=True, capture_output=True
    ).stdout.splitlines()
    return [
        (bytes.fromhex(argument.decode()), int(code))
        for argument, code in (line.split(b" ") for line in lines)
    ]


CASES = argument_cases()


def test_decide_answers_as_the_program_for_every_case():
    for argument, code in CASES:
        assert checkdigit.decide(argument) == code, argument
        assert checkdigit.is_valid(argument) == (code == 0), argument
        try:
            text = argument.decode("utf-8")
        except UnicodeDecodeError:
            continue
        assert checkdigit.decide(text) == code, text


def test_decide_many_answers_as_decide():
    arguments = [argument for argument, _ in CASES]
    codes = [code for _, code in CASES]
    texts = [argument.decode("utf-8", "replace") for argument in arguments]
    assert checkdigit.decide_many(arguments).tolist() == codes
    assert checkdigit.decide_many(iter(arguments)).tolist() == codes
    fixed = np.array(arguments, dtype="S")  # NUL padding is no part of a value
    assert checkdigit.decide_many(fixed).tolist() == codes
    assert checkdigit.decide_many(np.array(texts)).tolist() == [
        checkdigit.decide(text) for text in texts
    ]
    grid = np.array([["123456788", "123456789"], ["", "905180000"]])
    assert checkdigit.decide_many(grid).tolist() == [[0, 1], [2, 0]]
    empty = checkdigit.decide_many([])
    assert empty.dtype == np.int8 and empty.shape == (0,)
    assert checkdigit.decide_many(np.array([], dtype="S9")).shape == (0,)


def test_compact_trims_spaces_only():
    assert checkdigit.compact("  123 456  ") == "123 456"
    assert checkdigit.compact("\t123456788 ") == "\t123456788"
    assert checkdigit.compact(b" \xff ") == "\udcff"


@pytest.mark.parametrize(
    "number, error, message",
    [
        ("12345678", checkdigit.InvalidLength, "expected 9 characters, found 8"),
        ("   ", checkdigit.InvalidLength, "expected 9 characters, found 0"),
        ("1234 5678", checkdigit.InvalidFormat, "reading stopped at character 5"),
        ("%12345678", checkdigit.InvalidFormat, "reading stopped at character 3"),
        ("123456789", checkdigit.InvalidChecksum, "the check digit is 9, expected 8"),
        ("905180008", checkdigit.InvalidChecksum, "expected 9 or 0"),
    ],
)
def test_validate_raises_what_is_wrong(number, error, message):
    with pytest.raises(error, match=message) as raised:
        checkdigit.validate(number)
    assert isinstance(raised.value, checkdigit.ValidationError)
    assert isinstance(raised.value, ValueError)


def test_validate_returns_the_compact_number():
    assert checkdigit.validate(" 123456788  ") == "123456788"
    assert checkdigit.validate(b"+12345677") == "+12345677"


def test_calc_check_digit_on_the_block_and_around_it():
    heads = {"90000000": "4", "90000001": "2", "90518000": "9", "12345678": "8",
             "+1234567": "7", b"0x123456": "1"}
    for head, digit in heads.items():
        assert checkdigit.calc_check_digit(head) == digit, head
        assert checkdigit.decide(
            (head if isinstance(head, bytes) else head.encode()) + digit.encode()
        ) == 0
    with pytest.raises(checkdigit.InvalidLength):
        checkdigit.calc_check_digit("1234567")


def test_any_bytes_are_answered():
    assert checkdigit.decide(b"12345678\x00") == 2
    assert checkdigit.decide(b"\x00" * 9) == 2
    assert checkdigit.decide(bytes(range(256))) == 2
    assert checkdigit.decide("１２３４５６７８８") == 2  # full-width digits
    assert checkdigit.decide_many([b"\xff" * 9, "é" * 9]).tolist() == [2, 2]


@pytest.mark.parametrize("call", [checkdigit.decide, checkdigit.is_valid,
                                  checkdigit.validate, checkdigit.compact,
                                  checkdigit.calc_check_digit])
@pytest.mark.parametrize("wrong", [123456788, None, 1.5, bytearray(b"123456788")])
def test_anything_but_str_or_bytes_is_a_type_error(call, wrong):
    with pytest.raises(TypeError):
        call(wrong)


def test_decide_many_refuses_what_is_not_many_numbers():
    with pytest.raises(TypeError):
        checkdigit.decide_many("123456788")
    with pytest.raises(TypeError):
        checkdigit.decide_many([b"123456788", 5])
    with pytest.raises(TypeError):
        checkdigit.decide_many(5)


def test_every_call_is_documented():
    for name in checkdigit.__all__:
        assert getattr(checkdigit, name).__doc__, name
    assert checkdigit.__version__ == "1.0.0"
