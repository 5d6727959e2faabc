-- From 1.2 to 1.3: the explanation as the library's JSON text, byte for
-- byte as the other surfaces give it (checkdigit_explain's jsonb keeps its
-- members in an order of its own). No function changes what it answers.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.3'" to load this file. \quit

CREATE FUNCTION checkdigit_explain_json(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_explain_json'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain_json(text) IS
    'the JSON object of checkdigit_explain as the library writes it, byte for byte as checkdigit-batch --json does';
