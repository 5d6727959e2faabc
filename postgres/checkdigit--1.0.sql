-- The check-digit rule of the checkdigit program, for checks where the
-- numbers are stored. Every function answers exactly what the program and
-- its library answer; none reads anything but its argument, so all are
-- immutable, parallel safe and leakproof (they raise no error at all).

\echo Use "CREATE EXTENSION checkdigit" to load this file. \quit

CREATE FUNCTION checkdigit_decide(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_decide'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_decide(text) IS
    '0 valid, 1 wrong check digit, 2 malformed: what the checkdigit program answers for the text as its one argument';

CREATE FUNCTION checkdigit_is_valid(text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'checkdigit_is_valid'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_is_valid(text) IS
    'true when checkdigit_decide gives 0: a well-formed number whose check digit is accepted';

CREATE FUNCTION checkdigit_compute(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_compute'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_compute(text) IS
    'the check digit (0 to 9) of a head, from its first eight characters; NULL for the empty head';

CREATE DOMAIN checkdigit_number AS text
    CONSTRAINT checkdigit_number_check CHECK (checkdigit_is_valid(VALUE));
COMMENT ON DOMAIN checkdigit_number IS
    'text that is a valid number: checkdigit_is_valid holds';
