-- From 1.0 to 1.1: the explanation, the completion, the compact form, test
-- numbers, and a domain that holds only compact numbers and says why it
-- refuses a value. No function changes what it answers: a new meaning has a
-- new name.
-- A new installation of 1.1 runs the 1.0 script and then this one.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.1'" to load this file. \quit

CREATE FUNCTION checkdigit_complete(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_complete'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_complete(text) IS
    'the head, spaces around it trimmed, followed by the digit of checkdigit_check_digit: a valid number; NULL when no digit makes one';

CREATE FUNCTION checkdigit_compact(text) RETURNS text
    AS 'MODULE_PATHNAME', 'checkdigit_compact'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_compact(text) IS
    'the text without its leading and trailing spaces, as the checkdigit program trims its argument';

CREATE FUNCTION checkdigit_explain(text) RETURNS jsonb
    AS 'MODULE_PATHNAME', 'checkdigit_explain'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_explain(text) IS
    'why the text is valid, invalid or malformed: result and code; expected, the accepted check digits of a well-formed number; reason (empty, length with length, not-integer-text with position) of a malformed one; sentence, what a person is told';

-- Test numbers. It raises an error naming a bad kind, so it is not
-- leakproof.
CREATE FUNCTION checkdigit_generate(count bigint, kind text DEFAULT 'valid',
                                    seed bigint DEFAULT 0) RETURNS SETOF text
    AS 'MODULE_PATHNAME', 'checkdigit_generate'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE ROWS 1000;
COMMENT ON FUNCTION checkdigit_generate(bigint, text, bigint) IS
    'count test numbers of a kind (valid, invalid or malformed), numbers 0 to count - 1 of the sequence seed (its 64 bits read as unsigned), the same as checkdigit-batch --generate and every binding make';

-- It raises check_violation, saying what is wrong, instead of returning
-- false: so it is not leakproof.
CREATE FUNCTION checkdigit_number_in_compact_form(text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'checkdigit_number_in_compact_form'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION checkdigit_number_in_compact_form(text) IS
    'true for a valid number without leading or trailing spaces; any other text raises check_violation saying why';

-- Values stored under 1.0 may carry spaces. The new constraint must hold for
-- them too, so that no column is left holding two spellings of one number:
-- the update stops at the first such value, naming it and where it is
-- stored, and leaves 1.0 in place until the stored values are made compact
-- (UPDATE ... SET n = btrim(n, ' ')). PostgreSQL checks a new domain
-- constraint only against plain columns of the domain, and refuses to where
-- the domain is inside an array, a composite type or a range: so every
-- stored value of the domain, wherever it is, is checked here.
ALTER DOMAIN checkdigit_number DROP CONSTRAINT checkdigit_number_check;
ALTER DOMAIN checkdigit_number
    ADD CONSTRAINT checkdigit_number_check CHECK (checkdigit_number_in_compact_form(VALUE)) NOT VALID;

-- An expression that is true when every value of checkdigit_number inside
-- `expression`, of type `type`, is compact, and that raises check_violation
-- for the first that is not; NULL when the type holds no such value. It reads
-- stored values only: no function of the table's owner is called.
CREATE FUNCTION pg_temp.checkdigit_stored_values_check(expression text, type oid, depth integer)
    RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  described pg_type;
  element text := format('element%s', depth);
  parts text[];
  part text;
  attribute record;
BEGIN
  SELECT * INTO described FROM pg_type WHERE oid = type;
  IF type = 'checkdigit_number'::regtype THEN
    RETURN format('coalesce(checkdigit_number_in_compact_form((%s)::text), true)', expression);
  ELSIF described.typtype = 'd' THEN
    RETURN pg_temp.checkdigit_stored_values_check(
        format('(%s)::%s', expression, described.typbasetype::regtype), described.typbasetype, depth);
  ELSIF described.typcategory = 'A' AND described.typelem <> 0 THEN
    part := pg_temp.checkdigit_stored_values_check(element, described.typelem, depth + 1);
    RETURN CASE WHEN part IS NOT NULL THEN
      format('(SELECT coalesce(bool_and(%s), true) FROM unnest(%s) AS %s)', part, expression, element) END;
  ELSIF described.typtype = 'c' THEN
    FOR attribute IN
      SELECT attname, atttypid FROM pg_attribute
      WHERE attrelid = described.typrelid AND attnum > 0 AND NOT attisdropped ORDER BY attnum
    LOOP
      part := pg_temp.checkdigit_stored_values_check(
          format('(%s).%I', expression, attribute.attname), attribute.atttypid, depth);
      parts := parts || part;
    END LOOP;
    RETURN nullif(array_to_string(parts, ' AND '), '');
  ELSIF described.typtype = 'r' THEN
    FOREACH part IN ARRAY ARRAY['lower', 'upper'] LOOP
      parts := parts || pg_temp.checkdigit_stored_values_check(
          format('%s(%s)', part, expression), (SELECT rngsubtype FROM pg_range WHERE rngtypid = type), depth);
    END LOOP;
    RETURN nullif(array_to_string(parts, ' AND '), '');
  ELSIF described.typtype = 'm' THEN
    part := pg_temp.checkdigit_stored_values_check(
        element, (SELECT rngtypid FROM pg_range WHERE rngmultitypid = type), depth + 1);
    RETURN CASE WHEN part IS NOT NULL THEN
      format('(SELECT coalesce(bool_and(%s), true) FROM unnest(%s) AS %s)', part, expression, element) END;
  END IF;
  RETURN NULL;
END $$;

DO $$
DECLARE
  stored record;
  condition text;
  message text;
  detail text;
  hint text;
BEGIN
  FOR stored IN
    SELECT c.oid::regclass AS tab, a.attname, a.atttypid,
           c.relpersistence = 't' AND c.relnamespace <> pg_my_temp_schema() AS elsewhere
    FROM pg_class AS c JOIN pg_attribute AS a ON a.attrelid = c.oid
    WHERE c.relkind IN ('r', 'm') AND c.relispopulated AND a.attnum > 0 AND NOT a.attisdropped
    ORDER BY c.oid, a.attnum
  LOOP
    condition := pg_temp.checkdigit_stored_values_check(quote_ident(stored.attname), stored.atttypid, 1);
    CONTINUE WHEN condition IS NULL;
    -- No session reads another's temporary tables, so their values cannot
    -- be checked here.
    IF stored.elsewhere THEN
      RAISE EXCEPTION USING ERRCODE = 'object_in_use',
        MESSAGE = format('column %s of temporary table %s of another session holds checkdigit_number values that the update cannot check',
                         quote_ident(stored.attname), stored.tab),
        HINT = format('Drop the table or end that session (its temporary schema is %s), then update again.',
                      split_part(stored.tab::text, '.', 1));
    END IF;
    BEGIN
      EXECUTE format('SELECT bool_and(%s) FROM %s', condition, stored.tab);
    EXCEPTION WHEN check_violation THEN
      GET STACKED DIAGNOSTICS message = MESSAGE_TEXT, detail = PG_EXCEPTION_DETAIL, hint = PG_EXCEPTION_HINT;
      RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = message,
        DETAIL = format('%s It is stored in column %s of table %s.', detail, quote_ident(stored.attname), stored.tab),
        HINT = coalesce(hint, 'Make the stored values compact.');
    END;
  END LOOP;
  -- Every value is known to pass; the catalog says so where PostgreSQL can
  -- check it itself.
  BEGIN
    ALTER DOMAIN checkdigit_number VALIDATE CONSTRAINT checkdigit_number_check;
  EXCEPTION WHEN feature_not_supported THEN
    NULL;
  END;
END $$;
DROP FUNCTION pg_temp.checkdigit_stored_values_check(text, oid, integer);
COMMENT ON DOMAIN checkdigit_number IS
    'a valid number in its one compact form, without leading or trailing spaces (store checkdigit_compact(value))';

-- The digit that completes a head. 1.0's checkdigit_compute answers the
-- check digit of any first eight characters, whatever number they make, and
-- keeps those answers: indexes, constraints, generated columns and views,
-- the table owner's own functions among them, may hold what it answered.
CREATE FUNCTION checkdigit_check_digit(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_check_digit'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_check_digit(text) IS
    'the check digit (0 to 9) that completes a head of eight characters, spaces around it trimmed, into a valid number; NULL when none does';
COMMENT ON FUNCTION checkdigit_compute(text) IS
    'deprecated, use checkdigit_check_digit: the check digit (0 to 9) of a head, from its first eight characters as they are, whatever number they make; NULL for the empty head';
