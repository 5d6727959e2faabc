CREATE EXTENSION checkdigit;

-- The shared table of argument cases: every answer is the program's.
\getenv cases_file CHECKDIGIT_CASES
CREATE TEMP TABLE case_lines (line text);
COPY case_lines FROM :'cases_file';
CREATE TEMP TABLE cases AS
  SELECT convert_from(decode(split_part(line, ' ', 1), 'hex'), 'SQL_ASCII')
           AS argument,
         split_part(line, ' ', 2)::integer AS expected
  FROM case_lines;
SELECT count(*) >= 30 AS all_cases_loaded FROM cases;
SELECT argument, expected, checkdigit_decide(argument) AS decided
  FROM cases WHERE checkdigit_decide(argument) <> expected;
SELECT count(*) FILTER (WHERE checkdigit_is_valid(argument) <> (expected = 0))
       AS is_valid_disagrees
  FROM cases;

-- The check digit of a head; NULL for the empty one.
SELECT checkdigit_compute('12345678') AS of_12345678,
       checkdigit_compute('90518000') AS of_90518000,
       checkdigit_compute('+1234567') AS of_sign,
       checkdigit_compute('') IS NULL AS empty_is_null;

-- NULL in, NULL out.
SELECT checkdigit_decide(NULL) IS NULL AS decide,
       checkdigit_is_valid(NULL) IS NULL AS is_valid,
       checkdigit_compute(NULL) IS NULL AS compute;

-- A text of any length answers, spaces around it trimmed.
SELECT checkdigit_decide(repeat('7', 100000000)) AS hundred_megabytes,
       checkdigit_decide(repeat(' ', 50000000) || '123456788' ||
                         repeat(' ', 50000000)) AS spaced;

-- The domain refuses what is not valid and takes what is.
CREATE TABLE members (number checkdigit_number);
INSERT INTO members VALUES ('123456788'), (' 905180000 '), (NULL);
INSERT INTO members VALUES ('123456789');
INSERT INTO members VALUES ('12345678');
SELECT number FROM members ORDER BY number;

-- Marked so that the planner may run them anywhere.
SELECT proname, provolatile, proisstrict, proparallel, proleakproof,
       obj_description(oid, 'pg_proc') IS NOT NULL AS commented
  FROM pg_proc WHERE proname LIKE 'checkdigit\_%' ORDER BY proname;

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
