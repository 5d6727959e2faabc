"""A pydantic field that holds a valid number, in pydantic 2 and in pydantic 1.

``ValidNumber`` is a ``str`` whose value is a valid number in its compact
form: a model stores the number without the spaces it was given with, and
refuses any other text with the library's sentence of why as the error's
message. Its JSON Schema is a string of the format ``ninecheck``, the format
that ``ninecheck.jsonschema`` checks and the npm package's ``ajvFormat``
checks, so one schema checks alike everywhere.

    >>> from pydantic import BaseModel
    >>> from ninecheck.pydantic import ValidNumber
    >>> class Member(BaseModel):
    ...     number: ValidNumber
    >>> Member(number=" 123456788 ").number
    '123456788'
    >>> try:
    ...     Member(number="123456789")
    ... except ValueError as error:  # pydantic's ValidationError, in either
    ...     print(error.errors()[0]["msg"])
    The check digit is 9 and 8 was expected.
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


class ValidNumber(str):
    """A valid number, in its compact form: what ``ninecheck.validate`` gives."""

    __slots__ = ()

    @classmethod
    def _validated(cls, value: object) -> ValidNumber:
        """The compact number, or the error that says why there is none.
        Bytes are read as UTF-8, as pydantic 2 reads them for a str; a
        number is refused, not read as its digits, which have lost any
        leading zero."""
        if isinstance(value, bytes):
            value = value.decode("utf-8")
        if not isinstance(value, str):
            raise TypeError(f"the number must be a str, not {type(value).__name__}")
        return cls(ninecheck.validate(value))

    # pydantic 2: a str, validated after, whose error's message is the
    # library's sentence.
    @classmethod
    def __get_pydantic_core_schema__(cls, source, handler):
        from pydantic_core import PydanticCustomError, core_schema

        def validated(value: str) -> ValidNumber:
            try:
                return cls._validated(value)
            except ninecheck.ValidationError as error:
                raise PydanticCustomError("ninecheck", "{sentence}", {"sentence": str(error)}) from None

        return core_schema.no_info_after_validator_function(validated, core_schema.str_schema())

    @classmethod
    def __get_pydantic_json_schema__(cls, schema, handler):
        described = handler(schema)
        described["format"] = FORMAT
        return described

    # pydantic 1: its validators, and its schema.
    @classmethod
    def __get_validators__(cls):
        yield cls._validated

    @classmethod
    def __modify_schema__(cls, field_schema: dict) -> None:
        field_schema.update(type="string", format=FORMAT)
