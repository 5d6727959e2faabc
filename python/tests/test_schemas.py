"""Where fields are declared: the pydantic type and the jsonschema format,
held to the shared case table. A unittest suite, so that it runs under
pytest (Debian's Python, pydantic 1) and under ``python -m unittest`` (a
Python with pydantic 2 and without NumPy, where the wheel is installed). Each
run sets NINECHECK_PYDANTIC to the major version of the pydantic it must run
with, so that neither passes by running the other's."""

import json
import os
import unittest

import jsonschema
import pydantic

import ninecheck
from ninecheck.jsonschema import format_checker
from ninecheck.pydantic import ValidNumber
from shared_cases import shared_cases

NUMBERS, _ = shared_cases()
SCHEMA = {"type": "string", "format": "ninecheck"}


class Member(pydantic.BaseModel):
    number: ValidNumber


# Texts that a JSON document may hold, with surrogates alone or split, and
# the sentence that the npm package's Standard Schema gives for each: it
# reads a string as UTF-16, a lone surrogate as U+FFFD.
SURROGATES = [
    ("12345678\ud800", "It has 11 bytes, and a number has 9 characters of one byte each."),
    ("\udc80", "It has 3 bytes, and a number has 9 characters of one byte each."),
    (" 1234567\udfff ", "It has 10 bytes, and a number has 9 characters of one byte each."),
    ("\ud83d\ude001234567", "It has 11 bytes, and a number has 9 characters of one byte each."),
]


def json_schema(model):
    return model.model_json_schema() if hasattr(model, "model_json_schema") else model.schema()


def texts():
    """Each case that is a str: its text, code and sentence."""
    for argument, code, _, sentence in NUMBERS:
        try:
            yield argument.decode("utf-8"), code, sentence
        except UnicodeDecodeError:
            continue


class PydanticTest(unittest.TestCase):
    def test_the_pydantic_is_the_one_asked_for(self):
        self.assertEqual(pydantic.VERSION.split(".")[0], os.environ["NINECHECK_PYDANTIC"])

    def test_every_case_is_stored_compact_or_refused_with_the_sentence(self):
        seen = 0
        for text, code, sentence in texts():
            seen += 1
            if code == 0:
                member = Member(number=text)
                self.assertEqual(member.number, ninecheck.validate(text), repr(text))
                self.assertIsInstance(member.number, ValidNumber)
                continue
            with self.assertRaises(pydantic.ValidationError, msg=repr(text)) as refused:
                Member(number=text)
            (error,) = refused.exception.errors()
            self.assertEqual(error["msg"], sentence, repr(text))
            self.assertEqual(error["loc"], ("number",))
        self.assertGreater(seen, 30)

    def test_each_reason_is_an_error_type_of_its_own_with_the_explanation(self):
        for text, kind, detail in (("  ", "ninecheck_empty", ("reason", "empty")),
                                   ("12", "ninecheck_length", ("length", 2)),
                                   ("12345678x", "ninecheck_not_integer_text", ("position", 9)),
                                   ("123456789", "ninecheck_check_digit", ("expected", [8]))):
            with self.assertRaises(pydantic.ValidationError, msg=repr(text)) as refused:
                Member(number=text)
            (error,) = refused.exception.errors()
            # pydantic 1 puts its category before the type.
            self.assertIn(error["type"], (kind, f"value_error.{kind}"), repr(text))
            self.assertEqual(error["ctx"], ninecheck.explain(text), repr(text))
            self.assertEqual(error["ctx"][detail[0]], detail[1], repr(text))
            self.assertEqual(error["msg"], error["ctx"]["sentence"], repr(text))

    def test_a_number_is_refused_and_bytes_are_the_bytes_they_hold(self):
        for value, kind in ((123456788, "int"), (12345678.8, "float"), (None, None)):
            with self.assertRaises(pydantic.ValidationError, msg=repr(value)) as refused:
                Member(number=value)
            (error,) = refused.exception.errors()
            # pydantic 1 gives the package's words (and its own for None);
            # pydantic 2 gives its own type of error.
            if error["type"] == "type_error":
                self.assertEqual(error["msg"], f"the number must be a str, not {kind}")
            else:
                self.assertIn(error["type"], ("string_type", "type_error.none.not_allowed"), repr(value))
        for value in (b" 123456788", bytearray(b" 123456788")):
            self.assertEqual(Member(number=value).number, "123456788")
        with self.assertRaises(pydantic.ValidationError) as refused:
            Member(number=b"12345678\xff")
        self.assertEqual(refused.exception.errors()[0]["msg"],
                         "It is not integer text: reading stopped at character 9.")

    def test_a_surrogate_is_refused_with_the_sentence_javascript_gives(self):
        for text, sentence in SURROGATES:
            with self.assertRaises(pydantic.ValidationError, msg=repr(text)) as refused:
                Member(number=text)
            self.assertEqual(refused.exception.errors()[0]["msg"], sentence, repr(text))

    def test_the_models_settings_for_strings_do_not_change_the_rule(self):
        if pydantic.VERSION.startswith("1."):
            class Settled(pydantic.BaseModel):
                number: ValidNumber

                class Config:
                    anystr_strip_whitespace = True
                    anystr_lower = True
                    max_anystr_length = 3
        else:
            class Settled(pydantic.BaseModel):
                model_config = pydantic.ConfigDict(
                    str_strip_whitespace=True, str_to_lower=True, str_to_upper=True, str_max_length=3)
                number: ValidNumber
        for text in ("\t123456788", "123456788\n", "\xa0123456788"):
            with self.assertRaises(pydantic.ValidationError, msg=repr(text)):
                Settled(number=text)
        for text, stored in (("\t12345677", "\t12345677"), (" x12345677 ", "x12345677"),
                             ("$FFFFFFF4", "$FFFFFFF4"), ("$ffffffF4", "$ffffffF4")):
            self.assertEqual(ninecheck.decide(text), 0, repr(text))
            self.assertEqual(Settled(number=text).number, stored, repr(text))

    def test_the_json_schema_names_the_format(self):
        number = json_schema(Member)["properties"]["number"]
        self.assertEqual((number["type"], number["format"]), ("string", "ninecheck"))


class JsonSchemaTest(unittest.TestCase):
    def test_every_case_is_checked_by_the_rule_with_the_sentence_as_cause(self):
        for text, code, sentence in texts():
            if code == 0:
                jsonschema.validate(text, SCHEMA, format_checker=format_checker)
                continue
            with self.assertRaises(jsonschema.ValidationError, msg=repr(text)) as refused:
                jsonschema.validate(text, SCHEMA, format_checker=format_checker)
            self.assertEqual(str(refused.exception.cause), sentence, repr(text))

    def test_a_surrogate_is_reported_with_the_sentence_javascript_gives(self):
        for text, sentence in SURROGATES:
            document = json.loads(json.dumps(text))
            with self.assertRaises(jsonschema.ValidationError, msg=repr(text)) as refused:
                jsonschema.validate(document, SCHEMA, format_checker=format_checker)
            self.assertEqual(str(refused.exception.cause), sentence, repr(text))

    def test_a_value_that_is_no_string_is_left_to_type(self):
        self.assertTrue(format_checker.conforms(123456789, "ninecheck"))
        with self.assertRaises(jsonschema.ValidationError):
            jsonschema.validate(123456788, SCHEMA, format_checker=format_checker)

    def test_the_other_formats_are_still_checked(self):
        with self.assertRaises(jsonschema.ValidationError):
            jsonschema.validate("not a date", {"type": "string", "format": "date"}, format_checker=format_checker)


if __name__ == "__main__":
    unittest.main()
