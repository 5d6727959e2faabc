-- From 1.0 to 1.1: the explanation, the completion and the compact form, and
-- a domain that holds only compact numbers and says why it refuses a value.
-- A new installation of 1.1 runs the 1.0 script and then this one.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.1'" to load this file. \quit

-- checkdigit_compute now answers NULL whenever no digit completes the head:
-- a head that is not eight characters once trimmed, or whose digit does not
-- make a valid number.
COMMENT ON FUNCTION checkdigit_compute(text) IS
    'the check digit (0 to 9) that completes a head of eight characters, spaces around it trimmed, into a valid number; NULL when none does';

CREATE FUNCTION checkdigit_complete(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_complete'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_complete(text) IS
    'the head, spaces around it trimmed, followed by the digit of checkdigit_compute: a valid number; NULL when no digit makes one';

CREATE FUNCTION checkdigit_compact(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_compact'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_compact(text) IS
    'the text without its leading and trailing spaces, as the checkdigit program trims its argument';

CREATE FUNCTION checkdigit_explain(text) RETURNS jsonb
    AS 'MODULE_PATHNAME', 'checkdigit_explain'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain(text) IS
    'why the text is valid, invalid or malformed: result and code; expected, the accepted check digits of a well-formed number; reason (empty, length with length, not-integer-text with position) of a malformed one';

-- It raises check_violation, saying what is wrong, instead of returning
-- false: so it is not leakproof.
CREATE FUNCTION checkdigit_number_in_compact_form(text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'checkdigit_number_in_compact_form'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION checkdigit_number_in_compact_form(text) IS
    'true for a valid number without leading or trailing spaces; any other text raises check_violation saying why';

-- Values stored under 1.0 may carry spaces. The new constraint is checked
-- against them too, so that no column is left holding two spellings of one
-- number: the update stops at the first such value, naming it, and leaves
-- 1.0 in place until the stored values are made compact
-- (UPDATE ... SET n = btrim(n, ' ')).
ALTER DOMAIN checkdigit_number DROP CONSTRAINT checkdigit_number_check;
ALTER DOMAIN checkdigit_number
    ADD CONSTRAINT checkdigit_number_check CHECK (checkdigit_number_in_compact_form(VALUE));
COMMENT ON DOMAIN checkdigit_number IS
    'a valid number in its one compact form, without leading or trailing spaces (store checkdigit_compact(value))';
