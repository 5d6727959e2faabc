"""A second model of the check-digit rule, short and plain, written from the
rule's description and not from the library, for the library to be held
against: the grammar of integer text for every byte, the scheme step by
step, the shifted block, what an explanation says of a text and the
completion of a head. Texts are bytes; every number is a Python int, wrapped
to 32 bits where the rule wraps.
"""

FAILURE = -9999999  # what reading a text that is no integer text gives
BLOCK = (900000004, 905180009)  # the shifted block lies strictly between
DIGITS = {**{byte: value for value, byte in enumerate(b"0123456789ABCDEF")},
          **{byte: 10 + value for value, byte in enumerate(b"abcdef")}}


def int32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def parse_int(text):
    """(value, error position): the position is 0 when the text is integer
    text, else the 1-based position at which reading stopped."""
    n = len(text)
    if n >= 256:
        return 0, 256
    if n == 0:
        return 0, 1
    i = 0
    while i < n and text[i] in b" \t":
        i += 1
    if i == n:
        return 0, n + 1
    negative = text[i:i + 1] == b"-"
    if text[i:i + 1] in (b"-", b"+"):
        i += 1
    base = 10
    if text[i:i + 1] in (b"$", b"x", b"X"):
        base, i = 16, i + 1
    elif text[i:i + 1] == b"%":
        base, i = 2, i + 1
    elif text[i:i + 1] == b"&":
        base, i = 8, i + 1
    elif text[i:i + 1] == b"0" and text[i + 1:i + 2] in (b"x", b"X"):
        base, i = 16, i + 2
    while i < n - 1 and text[i:i + 1] == b"0":
        i += 1
    if i >= n:
        return 0, n + 1
    if base == 10:
        limit = 2147483648 if negative else 2147483647
    else:
        limit = 4294967295
    magnitude = 0
    for index in range(i, n):
        digit = DIGITS.get(text[index], 16)  # 16: a digit in no base
        if digit >= base or magnitude > 4294967295 // base or magnitude * base + digit > limit:
            return 0, index + 1
        magnitude = magnitude * base + digit
    value = int32(magnitude)
    return (int32(-value) if negative else value), 0


def parse_int_or(text):
    value, error = parse_int(text)
    return value if error == 0 else FAILURE


def digit_value(character):
    return parse_int_or(character)


def decimal(value):
    return str(value).encode()


def digit_sum(value):
    total = sum(digit_value(decimal(value)[k:k + 1]) for k in range(min(8, len(decimal(value)))))
    return total if total < 10 else digit_sum(total)


def check_digit(head):
    """The check digit of a head, -1 for the empty one."""
    if not head:
        return -1
    head = head[:9]
    total, weight, addend = 0, 256, 8
    for i in range(1, 9):
        term = digit_value(head[i - 1:i]) + addend  # a missing position reads b""
        if term >= 10:
            term = digit_value(decimal(term)[1:2])
        total += digit_sum(int32(term * weight))
        addend, weight = addend - 1, weight // 2
    padded = decimal(total).rjust(2, b"0")
    last = digit_value(padded[1:2])
    return 0 if last == 0 else 10 - last


def validate(number):
    """0 when the number's check digit is accepted, else 1."""
    if len(number) < 9:
        return 1
    if digit_value(number[8:9]) == check_digit(number[:8]):
        return 0
    if number[:1] != b"9":
        return 1
    value = parse_int_or(number)
    if not BLOCK[0] < value < BLOCK[1]:
        return 1
    lowered = number[:8] + b"9" if digit_value(number[8:9]) == 0 else decimal(value - 1)[:9]
    return 0 if digit_value(lowered[8:9]) == check_digit(lowered[:8]) else 1


def trim(text):
    return text.strip(b" ")


def decide(argument):
    """The program's code for its one argument: 0 valid, 1 invalid, 2
    malformed."""
    number = trim(argument)
    if len(number) != 9 or parse_int(number)[1] != 0:
        return 2
    return validate(number)


def _reason(text, length, whole):
    """The reason, its members and its sentence for a trimmed text that is
    not a well-formed `whole` of `length` characters; None when it is one."""
    if not text:
        return {"reason": "empty"}, "It is empty, or spaces only."
    if len(text) != length:
        ascii_only = all(byte < 0x80 for byte in text)
        unit = "character" if ascii_only else "byte"
        plural = "" if len(text) == 1 else "s"
        tail = "." if ascii_only else " characters of one byte each."
        return {"reason": "length", "length": len(text)}, \
            f"It has {len(text)} {unit}{plural}, and {whole} has {length}{tail}"
    return None


def explain(argument):
    """The explanation's members as its JSON object has them, the sentence
    last."""
    number = trim(argument)
    code = decide(argument)
    names = {0: "valid", 1: "invalid", 2: "malformed"}
    members = {"result": names[code], "code": code}
    reason = _reason(number, 9, "a number")
    if reason is None and code == 2:
        position = parse_int(number)[1]
        reason = {"reason": "not-integer-text", "position": position}, \
            f"It is not integer text: reading stopped at character {position}."
    if reason is not None:
        members.update(reason[0])
        members["sentence"] = reason[1]
        return members
    expected = [digit for digit in range(10) if decide(number[:8] + decimal(digit)) == 0]
    members["expected"] = expected
    if code == 0:
        members["sentence"] = "It is a valid number."
        return members
    check = number[8:9].decode()
    said = "The check digit is " if check.isdigit() else "The check character is "
    if not expected:
        members["sentence"] = said + check + ", and no check digit is accepted after the first eight characters."
    else:
        members["sentence"] = said + check + " and " + " or ".join(map(str, expected)) + " was expected."
    return members


def complete(head):
    """(the digit that makes the trimmed head a valid number, or None; the
    sentence of that)."""
    head = trim(head)
    reason = _reason(head, 8, "a head")
    if reason is not None:
        return None, reason[1]
    digit = check_digit(head)
    number = head + decimal(digit)
    if decide(number) == 0:
        return digit, f"Its check digit is {digit}."
    position = parse_int(number)[1]
    return None, f"With its check digit it is not integer text: reading stopped at character {position}."
