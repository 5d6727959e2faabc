"""A pydantic field that holds a valid number, in pydantic 2 and in pydantic 1.

``ValidNumber`` is a ``str`` whose value is a valid number in its compact
form: a model stores the number without the spaces it was given with, and
refuses any other text with the library's sentence of why as the error's
message, the error's type saying why (``ninecheck_empty``,
``ninecheck_length``, ``ninecheck_not_integer_text`` or
``ninecheck_check_digit``; pydantic 1 puts ``value_error.`` before it) and
its context holding what ``ninecheck.explain`` says of the text. Its JSON
Schema is a string of the format ``ninecheck``, the format that
``ninecheck.jsonschema`` checks and the npm package's ``ajvFormat`` checks,
so one schema checks alike everywhere.

    >>> from pydantic import BaseModel
    >>> from ninecheck.pydantic import ValidNumber
    >>> class Member(BaseModel):
    ...     number: ValidNumber
    >>> Member(number=" 123456788 ").number
    '123456788'
    >>> try:
    ...     Member(number="123456789")
    ... except ValueError as error:  # pydantic's ValidationError, in either
    ...     (refused,) = error.errors()
    ...     print(refused["msg"])
    ...     print(refused["type"].split(".")[-1], refused["ctx"]["expected"])
    The check digit is 9 and 8 was expected.
    ninecheck_check_digit [8]
    >>> schema = Member.model_json_schema() if hasattr(Member, "model_json_schema") else Member.schema()
    >>> schema["properties"]["number"]["type"], schema["properties"]["number"]["format"]
    ('string', 'ninecheck')

The type answers exactly as ``ninecheck.validate``, and as the npm package's
Standard Schema for the same text.
"""

from __future__ import annotations

import ninecheck

__all__ = ["FORMAT", "ValidNumber"]

#: The JSON Schema format of a valid number.
FORMAT = "ninecheck"


def _error_type(explanation: dict) -> str:
    """The type of the error of a text: why it is refused, by the library's
    name of the reason it is malformed, or the check digit."""
    reason = explanation.get("reason")
    return "ninecheck_" + (reason.replace("-", "_") if reason else "check_digit")


# pydantic 1 names an error's type by its class: one class a type, made once.
_PYDANTIC1_ERRORS: dict = {}


def _pydantic1_error(explanation: dict) -> Exception:
    from pydantic.errors import PydanticValueError

    code = _error_type(explanation)
    if code not in _PYDANTIC1_ERRORS:
        # equivalent mutants: pydantic 1 names an error without its code by
        # its class, which is named by the code.
        _PYDANTIC1_ERRORS[code] = type(code, (PydanticValueError,), {"code": code, "msg_template": "{sentence}"})
    return _PYDANTIC1_ERRORS[code](**explanation)


class ValidNumber(str):
    """A valid number, in its compact form: what ``ninecheck.validate`` gives."""

    __slots__ = ()

    @classmethod
    def _validated(cls, value: object) -> ValidNumber:
        """The compact number, or the error that says why there is none.

        A str is read as a JSON string holds it, UTF-16, as the npm
        package's Standard Schema reads it; bytes and a bytearray are the
        bytes they hold. A number is refused, not read as its digits, which
        have lost any leading zero."""
        if isinstance(value, str):
            return cls(ninecheck.validate(ninecheck._as_utf16_holds(value)))
        if isinstance(value, (bytes, bytearray)):
            return cls(ninecheck.validate(bytes(value)))
        raise TypeError(f"the number must be a str, not {type(value).__name__}")

    # pydantic 2: the value as it comes, so that no setting of the model's
    # for its strings (str_strip_whitespace, str_to_lower, str_max_length,
    # ...) changes what the rule is given; the error's message is the
    # library's sentence.
    @classmethod
    def __get_pydantic_core_schema__(cls, source, handler):
        from pydantic_core import PydanticCustomError, PydanticKnownError, core_schema

        def validated(value: object) -> ValidNumber:
            try:
                return cls._validated(value)
            except ninecheck.ValidationError as error:
                raise PydanticCustomError(_error_type(error.explanation), "{sentence}", error.explanation) from None
            except TypeError:
                raise PydanticKnownError("string_type") from None

        return core_schema.no_info_plain_validator_function(
            # equivalent mutants: the value is a str, which is serialized as
            # a string either way.
            validated, serialization=core_schema.to_string_ser_schema())

    @classmethod
    def __get_pydantic_json_schema__(cls, schema, handler):
        return {"type": "string", "format": FORMAT}

    # pydantic 1: its validators, and its schema.
    @classmethod
    def __get_validators__(cls):
        yield cls._validated_for_pydantic1

    @classmethod
    def _validated_for_pydantic1(cls, value: object) -> ValidNumber:
        try:
            return cls._validated(value)
        except ninecheck.ValidationError as error:
            raise _pydantic1_error(error.explanation) from None

    @classmethod
    def __modify_schema__(cls, field_schema: dict) -> None:
        field_schema.update(format=FORMAT)  # and the type of a str, "string"
