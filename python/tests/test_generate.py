"""Test numbers: exactly the library's, of their kind, and shrinking in
Hypothesis towards small heads."""

import sys

import numpy as np
import pandas as pd
import pytest
from hypothesis import find, given

import ninecheck
from ninecheck.hypothesis import numbers
from shared_cases import generated_cases

GENERATED = generated_cases()


def test_generate_gives_the_librarys_numbers_as_str_and_as_an_array():
    assert {kind for kind, _ in GENERATED} == {"valid", "invalid", "malformed"}
    for (kind, seed), expected in GENERATED.items():
        made = ninecheck.generate(len(expected), kind, seed)
        assert made == [number.decode() for number in expected], kind
        array = ninecheck.generate(len(expected), kind, seed, as_array=True)
        assert array.tolist() == expected, kind
        assert array.dtype == ("S12" if kind == "malformed" else "S9")
        assert set(ninecheck.decide_many(array).tolist()) == {ninecheck.Result[kind.upper()]}
        assert set(ninecheck.decide_many(made).tolist()) == {ninecheck.Result[kind.upper()]}


def test_generate_from_an_index_gives_that_part_of_the_sequence():
    for (kind, seed), expected in GENERATED.items():
        for first in (1, len(expected) // 2, len(expected)):
            rest = expected[first:]
            assert ninecheck.generate(len(rest), kind, seed, first=first) == [n.decode() for n in rest], kind
            assert ninecheck.generate(len(rest), kind, seed, first=first, as_array=True).tolist() == rest, kind
    last = ninecheck.generate(1, "malformed", 3, first=2**64 - 1)
    assert ninecheck.decide(last[0]) == ninecheck.Result.MALFORMED


def test_generate_makes_numbers_past_a_batch_as_the_sequence_has_them():
    # A count past the numbers made at once, and not a whole number of them.
    for as_array in (False, True):
        made = ninecheck.generate(5000, "malformed", 2, as_array=as_array)
        rest = ninecheck.generate(904, "malformed", 2, first=4096, as_array=as_array)
        assert len(made) == 5000 and list(made[4096:]) == list(rest)


def test_generate_makes_a_column_and_nothing():
    assert ninecheck.generate(3) == ninecheck.generate(3, "valid", 0)
    column = pd.Series(ninecheck.generate(3, seed=1))
    assert column.tolist() == [number.decode() for number in GENERATED["valid", 1][:3]]
    assert ninecheck.generate(0) == []
    assert ninecheck.generate(0, as_array=True).shape == (0,)
    assert len(ninecheck.generate(1, seed=2**64 - 1)) == 1


@pytest.mark.parametrize("arguments, message", [
    ((1, "Valid"), "kind must be one of 'valid', 'invalid', 'malformed', not 'Valid'"),
    ((-1,), "count must be an int, 0 or more, not -1"),
    ((1.5,), "count must be an int, 0 or more, not 1.5"),
    ((1, "valid", -1), r"seed must be an int from 0 to 2\*\*64 - 1, not -1"),
    ((1, "valid", 2**64), r"seed must be an int from 0 to 2\*\*64 - 1"),
    ((1, "valid", 0, -1), "first must be an int from 0, with first [+] count at most 2[*][*]64, not -1"),
    ((2, "valid", 0, 2**64 - 1), "first must be an int from 0, with first [+] count at most 2[*][*]64"),
    ((1, "valid", 0, 0.5), "first must be an int"),
])
def test_generate_refuses_what_it_cannot_make(arguments, message):
    count, *kind_and_seed = arguments[:3]
    first = {"first": arguments[3]} if len(arguments) > 3 else {}
    with pytest.raises(ValueError, match=message):
        ninecheck.generate(count, *kind_and_seed, **first)


@pytest.mark.parametrize("count", [sys.maxsize, 2**58])
@pytest.mark.parametrize("as_array", [False, True])
def test_generate_refuses_more_numbers_than_memory_holds_before_making_any(count, as_array):
    with pytest.raises(MemoryError, match=f"generate cannot make {count} numbers"):
        ninecheck.generate(count, as_array=as_array)


def test_generate_takes_numpy_integers():
    expected = GENERATED["valid", 1][:2]
    assert ninecheck.generate(np.int64(2), seed=np.uint8(1), as_array=True).tolist() == expected
    assert ninecheck.generate(1, seed=np.uint64(2**64 - 1)) == ninecheck.generate(1, seed=2**64 - 1)


# Counts whose arrays no address space holds; one that merely exceeds this
# machine's memory fails the same way, once the allocation fails.
# Malformed numbers are up to 12 bytes, the others 9.
@pytest.mark.parametrize("count", [2**61, 2**62, 2**63, 2**64, np.int64(2**62)])
@pytest.mark.parametrize("kind, width", [("valid", 9), ("malformed", 12)])
def test_a_count_that_cannot_be_made_is_one_memory_error_at_once(count, kind, width):
    message = f"generate cannot make {int(count)} numbers: their {int(count) * width} bytes do not fit in memory"
    with pytest.raises(MemoryError, match=f"^{message}$"):
        ninecheck.generate(count, kind)


@pytest.mark.parametrize("kind", ["valid", "invalid", "malformed"])
def test_the_strategy_gives_its_kind_and_shrinks_to_the_smallest(kind):
    @given(numbers(kind))
    def of_its_kind(number):
        assert ninecheck.decide(number) == ninecheck.Result[kind.upper()]
        assert number.isascii() and number.isprintable()

    of_its_kind()
    smallest = {"valid": "000000000", "invalid": "000000001", "malformed": ""}
    assert find(numbers(kind), lambda number: True) == smallest[kind]
    assert repr(numbers()) == "numbers('valid')"


def test_the_strategy_shrinks_towards_small_heads():
    # The smallest invalid number that starts with 9 (one head in ten does).
    assert find(numbers("invalid"), lambda number: number.startswith("9")) == "900000000"
    assert find(numbers("malformed"), lambda number: len(number) == 9) == "!00000000"
    with pytest.raises(ValueError, match="kind must be one of"):
        numbers("none")


def test_a_choice_that_fails_is_raised_once_the_number_ends():
    def fails(count):
        raise KeyError("no more")

    with pytest.raises(KeyError):
        ninecheck._ninecheck.generate_by(1, fails)
    with pytest.raises(ValueError, match="out of range"):
        ninecheck._ninecheck.generate_by(0, lambda count: count)


def test_a_malformed_candidate_that_is_well_formed_is_drawn_again():
    # Not integer text, all zeros, a '+' (printable character 10 of those
    # that are no digit) at the front: "+00000000" is well formed, so the
    # next draw, '!' there, makes the number.
    plus = iter([10])

    def choose(count):
        if count == 3:  # the reason: not integer text
            return 2
        return next(plus, 0) if count == 84 else 0

    assert ninecheck._ninecheck.generate_by(2, choose) == b"!00000000"
