-- A database owner who is no superuser installs it: the extension is trusted.
CREATE ROLE checkdigit_owner;
GRANT CREATE ON DATABASE :"DBNAME" TO checkdigit_owner;
GRANT CREATE ON SCHEMA public TO checkdigit_owner;
SET ROLE checkdigit_owner;
CREATE EXTENSION checkdigit;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';

-- Its functions: those that every database extension has, as the project
-- lists them, and three of its own (shared is false): checkdigit_compute,
-- deprecated, checkdigit_number_in_compact_form, the domain's check, and
-- checkdigit_explain_json, the explanation as the library's text.
\set functions_text `cat "$CHECKDIGIT_FUNCTIONS"`
SELECT coalesce(own.proname, shared.name) AS function, shared.name IS NOT NULL AS shared,
       own.proname IS NOT NULL AS in_the_extension
  FROM (SELECT DISTINCT p.proname::text AS proname FROM pg_proc AS p
        JOIN pg_depend AS d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
        JOIN pg_extension AS e ON e.oid = d.refobjid AND e.extname = 'checkdigit') AS own
  FULL JOIN (SELECT line AS name FROM regexp_split_to_table(:'functions_text', '\n') AS line
             WHERE line <> '' AND line NOT LIKE '#%') AS shared ON shared.name = own.proname
  ORDER BY 1;

-- The shared case table: every answer is the program's, every explanation
-- the library's. A case whose bytes the database's encoding cannot hold is
-- left out (only in a UTF8 database: SQL_ASCII takes every byte).
\set cases_text `cat "$CHECKDIGIT_CASES"`
CREATE FUNCTION pg_temp.text_of(bytes bytea) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
  RETURN convert_from(bytes, 'SQL_ASCII');
EXCEPTION WHEN character_not_in_repertoire OR untranslatable_character THEN
  RETURN NULL;
END $$;
CREATE TEMP TABLE case_lines AS
  SELECT string_to_array(line, ' ') AS field
  FROM regexp_split_to_table(:'cases_text', '\n') AS line;
CREATE TEMP TABLE cases AS
  SELECT pg_temp.text_of(decode(field[2], 'hex')) AS argument,
         field[3]::integer AS expected,
         convert_from(decode(field[4], 'hex'), 'SQL_ASCII')::jsonb AS explanation,
         convert_from(decode(field[4], 'hex'), 'SQL_ASCII') AS explanation_text,
         pg_temp.text_of(decode(field[5], 'hex')) AS sentence
  FROM case_lines WHERE field[1] = 'number';
CREATE TEMP TABLE head_cases AS
  SELECT pg_temp.text_of(decode(field[2], 'hex')) AS head,
         nullif(field[3], '-')::integer AS digit
  FROM case_lines WHERE field[1] = 'head';
DELETE FROM cases WHERE argument IS NULL;
SELECT count(*) >= 30 AS all_cases_loaded FROM cases;
SELECT count(*) >= 10 AS all_heads_loaded FROM head_cases;
SELECT argument, expected, checkdigit_decide(argument) AS decided
  FROM cases WHERE checkdigit_decide(argument) <> expected;
SELECT count(*) FILTER (WHERE checkdigit_is_valid(argument) <> (expected = 0))
       AS is_valid_disagrees
  FROM cases;
SELECT argument, explanation, checkdigit_explain(argument) AS explained
  FROM cases WHERE checkdigit_explain(argument) <> explanation;
-- The same object as the library writes it, byte for byte.
SELECT argument, explanation_text, checkdigit_explain_json(argument) AS written
  FROM cases WHERE checkdigit_explain_json(argument) <> explanation_text
                OR checkdigit_explain_json(argument)::jsonb <> checkdigit_explain(argument);
SELECT argument, sentence, checkdigit_sentence(argument) AS told
  FROM cases WHERE checkdigit_sentence(argument) IS DISTINCT FROM sentence;
-- Every case as bytea, in a database of any encoding: each function answers
-- as it does for a text of the same bytes.
CREATE TEMP TABLE byte_cases AS
  SELECT decode(field[2], 'hex') AS argument, field[3]::integer AS expected,
         convert_from(decode(field[4], 'hex'), 'SQL_ASCII') AS explanation_text,
         convert_from(decode(field[5], 'hex'), 'SQL_ASCII') AS sentence
  FROM case_lines WHERE field[1] = 'number';
SELECT count(*) >= 30 AS all_byte_cases_loaded FROM byte_cases;
SELECT argument FROM byte_cases
  WHERE checkdigit_decide(argument) <> expected
     OR checkdigit_is_valid(argument) <> (expected = 0)
     OR checkdigit_explain_json(argument) <> explanation_text
     OR checkdigit_explain(argument) <> explanation_text::jsonb
     OR checkdigit_sentence(argument) <> sentence;
SELECT checkdigit_compact('\x20ff313220'::bytea) AS compact_bytes,
       checkdigit_check_digit(' 12345678'::bytea) AS check_digit,
       checkdigit_complete('12345678 '::bytea) AS complete,
       pg_typeof(checkdigit_compact('1'::bytea)) AS compact_type,
       pg_typeof(checkdigit_compact(' 12 ')) AS a_literal_is_a_text;
SELECT head, digit, checkdigit_check_digit(head) AS check_digit,
       checkdigit_complete(head) AS completed
  FROM head_cases
  WHERE checkdigit_check_digit(head) IS DISTINCT FROM digit
     OR checkdigit_complete(head) IS DISTINCT FROM
        checkdigit_compact(head) || digit::text;

-- The domain refuses every case that is not valid with the library's
-- sentence of why.
CREATE FUNCTION pg_temp.refusal(argument text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  detail text;
BEGIN
  PERFORM argument::checkdigit_number;
  RETURN NULL;
EXCEPTION WHEN check_violation THEN
  GET STACKED DIAGNOSTICS detail = PG_EXCEPTION_DETAIL;
  RETURN detail;
END $$;
SELECT argument, sentence, pg_temp.refusal(argument) AS detail
  FROM cases WHERE expected <> 0 AND pg_temp.refusal(argument) IS DISTINCT FROM sentence;

-- Test numbers: exactly the library's, each of its kind, and a table filled
-- with them.
CREATE TEMP TABLE generated_cases AS
  SELECT field[2] AS kind, field[3]::bigint AS seed, field[4]::bigint AS index,
         convert_from(decode(field[5], 'hex'), 'SQL_ASCII') AS number
  FROM case_lines WHERE field[1] = 'generated';
SELECT kind, count(*) AS generated_cases FROM generated_cases GROUP BY kind ORDER BY kind;
SELECT kind, index, c.number AS expected, m.number AS made
  FROM generated_cases AS c
  FULL JOIN (SELECT kind, ordinality - 1 AS index, number
             FROM unnest(ARRAY['valid', 'invalid', 'malformed']) AS kind,
                  checkdigit_generate(1000, kind, 1) WITH ORDINALITY AS g(number, ordinality)
            ) AS m USING (kind, index)
  WHERE c.number IS DISTINCT FROM m.number;
SELECT kind, count(*) FILTER (WHERE checkdigit_explain(number)->>'result' <> kind) AS not_of_its_kind
  FROM unnest(ARRAY['valid', 'invalid', 'malformed']) AS kind,
       checkdigit_generate(10000, kind, 7) AS number
  GROUP BY kind ORDER BY kind;
SELECT checkdigit_generate(2) AS valid_of_seed_0;
-- The seed's bits as unsigned: -1 is checkdigit-batch's --seed=18446744073709551615.
SELECT (SELECT n FROM checkdigit_generate(1, 'valid', -1) AS n) AS seed_minus_1,
       (SELECT count(*) FROM checkdigit_generate(0)) AS none,
       (SELECT count(*) FROM checkdigit_generate(NULL)) AS null_count;
SELECT checkdigit_generate(-1);
SELECT checkdigit_generate(1, 'Valid');
CREATE TABLE test_members (number checkdigit_number);
INSERT INTO test_members SELECT checkdigit_generate(100000, 'valid', 3);
SELECT count(*) AS members_filled FROM test_members;
DROP TABLE test_members;

-- The explanation, the completion and the compact form.
SELECT checkdigit_explain('900000003') AS in_the_block,
       checkdigit_explain('%10101010') AS no_digit_of_its_base,
       checkdigit_explain(' 1234 ') AS short,
       checkdigit_explain('1234 5678') AS not_integer_text;
SELECT checkdigit_complete(' 90518000 ') AS block_head,
       checkdigit_complete('1234') IS NULL AS short_is_null,
       checkdigit_check_digit('123456789') IS NULL AS a_number_is_no_head,
       checkdigit_check_digit('%1010101') IS NULL AS no_binary_digit;
-- The deprecated checkdigit_compute answers as 1.0 did: the check digit of
-- the first eight characters as they are, NULL only for the empty head.
SELECT checkdigit_compute('123456789') AS first_eight,
       checkdigit_compute('%1010101') AS no_binary_digit,
       checkdigit_compute('') IS NULL AS empty_is_null;
SELECT replace('[' || checkdigit_compact(E'  \t12 3  ') || ']', E'\t', '<tab>')
       AS spaces_go_tabs_stay;

-- NULL in, NULL out.
SELECT checkdigit_decide(NULL) IS NULL AS decide,
       checkdigit_is_valid(NULL) IS NULL AS is_valid,
       checkdigit_compute(NULL) IS NULL AS compute,
       checkdigit_check_digit(NULL) IS NULL AS check_digit,
       checkdigit_complete(NULL) IS NULL AS complete,
       checkdigit_compact(NULL) IS NULL AS compact,
       checkdigit_explain(NULL) IS NULL AS explain,
       checkdigit_explain_json(NULL) IS NULL AS explain_json,
       checkdigit_decide(NULL::bytea) IS NULL AS decide_bytes;

-- A text of any length answers, spaces around it trimmed.
SELECT checkdigit_decide(repeat('7', 100000000)) AS hundred_megabytes,
       checkdigit_decide(repeat(' ', 50000000) || '123456788' ||
                         repeat(' ', 50000000)) AS spaced,
       checkdigit_explain(repeat(' ', 1000) || repeat('7', 100000000))
         AS explained;

-- The domain holds each valid number in its one compact form, and says why
-- it refuses anything else.
CREATE TABLE members (number checkdigit_number UNIQUE);
INSERT INTO members VALUES ('123456788'), ('905180000'), (NULL);
INSERT INTO members VALUES (' 123456788');
INSERT INTO members VALUES ('123456789');
INSERT INTO members VALUES ('900000003');
INSERT INTO members VALUES ('%10101010');
INSERT INTO members VALUES ('1234567');
INSERT INTO members VALUES ('   ');
INSERT INTO members VALUES ('1234 5678');
INSERT INTO members VALUES (checkdigit_compact(' 000000000 '));
DO $$ BEGIN
  INSERT INTO members VALUES ('123456789');
EXCEPTION WHEN check_violation THEN
  RAISE NOTICE 'refused with check_violation';
END $$;
SELECT number FROM members ORDER BY number;
SELECT '123456788'::checkdigit_number AS cast_to_the_domain;

-- Marked so that the planner may run them anywhere.
SELECT proname, pg_get_function_arguments(oid) AS arguments, provolatile, proisstrict, proparallel,
       proleakproof, obj_description(oid, 'pg_proc') IS NOT NULL AS commented
  FROM pg_proc WHERE proname LIKE 'checkdigit\_%' ORDER BY proname, arguments;

-- A parallel scan counts what a serial one counts.
CREATE TABLE numbers AS
  SELECT lpad(((i::bigint * 7919) % 1000000000)::text, 9, '0') AS number
  FROM generate_series(1, 1000000) AS i;
ANALYZE numbers;
SET max_parallel_workers_per_gather = 0;
SELECT count(*) AS serial_count FROM numbers WHERE checkdigit_is_valid(number) \gset
SET max_parallel_workers_per_gather = 2;
SET parallel_setup_cost = 0;
SET parallel_tuple_cost = 0;
SET min_parallel_table_scan_size = 0;
EXPLAIN (COSTS OFF) SELECT count(*) FROM numbers WHERE checkdigit_is_valid(number);
SELECT count(*) = :serial_count AS parallel_count_matches, count(*) > 0 AS some_valid
  FROM numbers WHERE checkdigit_is_valid(number);

RESET ROLE;
DROP OWNED BY checkdigit_owner;
DROP ROLE checkdigit_owner;
