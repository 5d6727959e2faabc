-- From 1.1 to 1.2: the library's sentence of why, which the SQLite and
-- DuckDB extensions have under the same name. No function changes what it
-- answers.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.2'" to load this file. \quit

CREATE FUNCTION checkdigit_sentence(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_sentence'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_sentence(text) IS
    'the library''s sentence of why the text is or is not a valid number, the sentence of checkdigit_explain';
