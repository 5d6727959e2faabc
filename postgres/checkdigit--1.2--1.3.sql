-- From 1.2 to 1.3: the explanation as the library's JSON text, byte for
-- byte as the other surfaces give it (checkdigit_explain's jsonb keeps its
-- members in an order of its own), and every function of a number on
-- bytea. No function changes what it answers.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.3'" to load this file. \quit

CREATE FUNCTION checkdigit_explain_json(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_explain_json'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain_json(text) IS
    'the JSON object of checkdigit_explain as the library writes it, byte for byte as checkdigit-batch --json does';

-- Each function of a number on bytea too, as the other databases take a
-- BLOB: the same C function reads the bytes that either type holds, so a
-- bytea answers as a text of the same bytes does, in a database of any
-- encoding. checkdigit_compact gives bytea back.
CREATE FUNCTION checkdigit_decide(bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_decide'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_decide(bytea) IS 'checkdigit_decide(text) of the same bytes';
CREATE FUNCTION checkdigit_is_valid(bytea) RETURNS boolean
    AS 'MODULE_PATHNAME', 'checkdigit_is_valid'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_is_valid(bytea) IS 'checkdigit_is_valid(text) of the same bytes';
CREATE FUNCTION checkdigit_explain(bytea) RETURNS jsonb
    AS 'MODULE_PATHNAME', 'checkdigit_explain'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain(bytea) IS 'checkdigit_explain(text) of the same bytes';
CREATE FUNCTION checkdigit_explain_json(bytea) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_explain_json'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain_json(bytea) IS 'checkdigit_explain_json(text) of the same bytes';
CREATE FUNCTION checkdigit_sentence(bytea) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_sentence'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_sentence(bytea) IS 'checkdigit_sentence(text) of the same bytes';
CREATE FUNCTION checkdigit_check_digit(bytea) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_check_digit'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_check_digit(bytea) IS 'checkdigit_check_digit(text) of the same bytes';
CREATE FUNCTION checkdigit_complete(bytea) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_complete'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_complete(bytea) IS 'checkdigit_complete(text) of the same bytes';
CREATE FUNCTION checkdigit_compact(bytea) RETURNS bytea
    AS 'MODULE_PATHNAME', 'checkdigit_compact'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_compact(bytea) IS 'checkdigit_compact(text) of the same bytes';
