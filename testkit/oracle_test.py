"""The library held to the model of the rule written apart from it
(oracle.py): the whole shared case table, and samples of the domains the
exhaustive tests sweep, each text answered by the library's answering
program. CHECKDIGIT_CASES names the program that writes the case table
(which shared_cases.py reads), CHECKDIGIT_ANSWER the one that answers texts.

  python3 -m unittest oracle_test
"""

import json
import os
import random
import subprocess
import unittest

import oracle
from shared_cases import generated_cases, shared_cases

CODES = {"valid": 0, "invalid": 1, "malformed": 2}


def library(texts):
    """The library's answers for `texts`: (code, JSON, sentence, digit or
    None, completion's sentence) each."""
    given = "".join(text.hex() + "\n" for text in texts).encode()
    lines = subprocess.run([os.environ["CHECKDIGIT_ANSWER"]], input=given, check=True,
                           capture_output=True).stdout.decode().splitlines()
    answers = []
    for line in lines:
        code, explanation, sentence, digit, completion = line.split(" ")
        answers.append((int(code), bytes.fromhex(explanation).decode(), bytes.fromhex(sentence).decode(),
                        None if digit == "-" else int(digit), bytes.fromhex(completion).decode()))
    assert len(answers) == len(texts)
    return answers


def modelled(text):
    explanation = oracle.explain(text)
    return (oracle.decide(text), json.dumps(explanation, separators=(",", ":")), explanation["sentence"],
            *oracle.complete(text))


def samples():
    """Texts from each domain the exhaustive tests sweep, drawn by a fixed
    seed: heads of digits with every check digit, the numbers around the
    block's ends, every byte at every position of a number and of a head,
    heads of each sign and prefix form, and short texts of any bytes."""
    draw = random.Random(20270103)
    texts = []
    for _ in range(2000):
        head = b"%08d" % draw.randrange(10 ** 8)
        texts += [head + b"%d" % digit for digit in range(10)]
    for end in (900000004, 905180009):
        texts += [b"%09d" % value for value in range(end - 30, end + 31)]
    for number in (b"123456788", b"900000005", b"905180000", b"12345678", b"90518000"):
        texts += [number[:position] + bytes([byte]) + number[position + 1:]
                  for position in range(len(number)) for byte in range(256)]
    forms = [b"+", b"-", b"$", b"x", b"X", b"%", b"&", b"\t", b"0x", b"0X", b"-$", b"+%", b"\t-", b"-0x"]
    letters = b"0123456789abcdefABCDEFxX+-$%&\t "
    for _ in range(4000):
        form = draw.choice(forms)
        length = draw.choice((8, 9))
        texts.append(form + bytes(draw.choice(letters) for _ in range(length - len(form))))
    anything = letters + b"\x00\x7f\x80\xc3\xa9\xff"
    for _ in range(4000):
        texts.append(bytes(draw.choice(anything) for _ in range(draw.randrange(13))))
    return texts


class TheCaseTable(unittest.TestCase):
    def test_every_number_and_head_is_answered_as_the_model_answers(self):
        numbers, heads = shared_cases()
        for text, code, explanation, sentence in numbers:
            self.assertEqual((code, explanation, sentence),
                             (oracle.decide(text), oracle.explain(text), oracle.explain(text)["sentence"]), text)
        # The JSON byte for byte, as the library writes it.
        texts = [text for text, _, _, _ in numbers]
        for text, got in zip(texts, library(texts)):
            self.assertEqual(got, modelled(text), text)
        for head, digit, sentence in heads:
            self.assertEqual((digit, sentence), oracle.complete(head), head)
        generated = generated_cases()
        for (kind, _), made in generated.items():
            for number in made:
                self.assertEqual(oracle.decide(number), CODES[kind], number)
        self.assertTrue(generated)


class TheSamples(unittest.TestCase):
    def test_every_sample_is_answered_as_the_model_answers(self):
        texts = samples()
        pairs = ((text, got, modelled(text)) for text, got in zip(texts, library(texts)))
        wrong = [(text, got, want) for text, got, want in pairs if got != want]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} of {len(texts)} differ")


if __name__ == "__main__":
    unittest.main()
