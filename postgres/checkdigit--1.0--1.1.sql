-- From 1.0 to 1.1: the explanation, the completion, the compact form, test
-- numbers, and a domain that holds only compact numbers and says why it
-- refuses a value.
-- A new installation of 1.1 runs the 1.0 script and then this one.

\echo Use "ALTER EXTENSION checkdigit UPDATE TO '1.1'" to load this file. \quit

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
    SELECT c.oid::regclass AS tab, a.attname, a.atttypid
    FROM pg_class AS c JOIN pg_attribute AS a ON a.attrelid = c.oid
    WHERE c.relkind IN ('r', 'm') AND c.relispopulated AND a.attnum > 0 AND NOT a.attisdropped
      AND (c.relpersistence <> 't' OR c.relnamespace = pg_my_temp_schema())
    ORDER BY c.oid, a.attnum
  LOOP
    condition := pg_temp.checkdigit_stored_values_check(quote_ident(stored.attname), stored.atttypid, 1);
    CONTINUE WHEN condition IS NULL;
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

-- checkdigit_compute now answers NULL whenever no digit completes the head:
-- a head that is not eight characters once trimmed, or whose digit does not
-- make a valid number. That meaning has a C function of its own; the one
-- that 1.0 declared keeps answering as 1.0 did.
CREATE OR REPLACE FUNCTION checkdigit_compute(text) RETURNS integer
    AS 'MODULE_PATHNAME', 'checkdigit_compute_v1_1'
    LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
COMMENT ON FUNCTION checkdigit_compute(text) IS
    'the check digit (0 to 9) that completes a head of eight characters, spaces around it trimmed, into a valid number; NULL when none does';

-- What 1.0's checkdigit_compute answered is stored where an index or a
-- materialized view holds it: each is rebuilt with the new answers, by
-- REINDEX and REFRESH, which run their expressions as the table's owner.
-- A stored generated column or a constraint could only be brought up to date
-- by running its table owner's code here, with the rights of this script:
-- each is named in a warning, with the command that its owner can run.
DO $$
DECLARE
  compute CONSTANT regprocedure := 'checkdigit_compute(text)'::regprocedure;
  dependent record;
BEGIN
  FOR dependent IN
    SELECT DISTINCT d.objid::regclass AS index
    FROM pg_depend AS d JOIN pg_class AS c ON c.oid = d.objid
    WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_proc'::regclass
      AND d.refobjid = compute AND c.relkind = 'i'
  LOOP
    EXECUTE format('REINDEX INDEX %s', dependent.index);
  END LOOP;
  FOR dependent IN
    SELECT DISTINCT r.ev_class::regclass AS view
    FROM pg_depend AS d JOIN pg_rewrite AS r ON r.oid = d.objid
         JOIN pg_class AS c ON c.oid = r.ev_class
    WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_proc'::regclass
      AND d.refobjid = compute AND c.relkind = 'm' AND c.relispopulated
  LOOP
    EXECUTE format('REFRESH MATERIALIZED VIEW %s', dependent.view);
  END LOOP;
  FOR dependent IN
    SELECT ad.adrelid::regclass AS tab, a.attname,
           (SELECT string_agg(format('%I = %I', source.attname, source.attname), ', ')
            FROM pg_depend AS s JOIN pg_attribute AS source
                 ON source.attrelid = s.refobjid AND source.attnum = s.refobjsubid
            WHERE s.classid = 'pg_attrdef'::regclass AND s.objid = ad.oid
              AND s.refclassid = 'pg_class'::regclass AND s.refobjsubid > 0
              AND s.refobjsubid <> ad.adnum) AS sources
    FROM pg_depend AS d JOIN pg_attrdef AS ad ON ad.oid = d.objid
         JOIN pg_attribute AS a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum
    WHERE d.classid = 'pg_attrdef'::regclass AND d.refclassid = 'pg_proc'::regclass
      AND d.refobjid = compute AND a.attgenerated = 's'
  LOOP
    RAISE WARNING 'column % of table % holds what checkdigit_compute answered before 1.1',
        quote_ident(dependent.attname), dependent.tab
      USING DETAIL = 'It is generated from checkdigit_compute, whose answers changed.',
            HINT = format('Recompute it as the table''s owner: UPDATE %s SET %s;', dependent.tab,
                          coalesce(dependent.sources, format('%I = DEFAULT', dependent.attname)));
  END LOOP;
  FOR dependent IN
    SELECT c.conname, c.conrelid, c.contypid, pg_get_constraintdef(c.oid) AS definition
    FROM pg_depend AS d JOIN pg_constraint AS c ON c.oid = d.objid
    WHERE d.classid = 'pg_constraint'::regclass AND d.refclassid = 'pg_proc'::regclass
      AND d.refobjid = compute
  LOOP
    RAISE WARNING 'constraint % of % was checked with what checkdigit_compute answered before 1.1',
        quote_ident(dependent.conname),
        CASE WHEN dependent.conrelid <> 0 THEN format('table %s', dependent.conrelid::regclass)
             ELSE format('domain %s', dependent.contypid::regtype) END
      USING DETAIL = 'Rows stored before the update may no longer pass it.',
            HINT = 'Drop it and add it again, which checks every stored value.';
  END LOOP;
END $$;
