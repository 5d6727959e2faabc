-- Version 1.0 updated to 1.1, by a database owner who is no superuser, with
-- numbers stored under 1.0 that 1.1 would refuse, the domain inside an array
-- and a composite type, and 1.0's answers of checkdigit_compute stored in an
-- index and a generated column.
CREATE ROLE checkdigit_updater;
GRANT CREATE ON DATABASE :"DBNAME" TO checkdigit_updater;
GRANT CREATE ON SCHEMA public TO checkdigit_updater;
SET ROLE checkdigit_updater;
CREATE EXTENSION checkdigit VERSION '1.0';
CREATE TABLE kept (number checkdigit_number);
INSERT INTO kept VALUES (' 123456788 '), ('905180000');
CREATE TYPE member AS (name text, number checkdigit_number);
CREATE TABLE lists (numbers checkdigit_number[]);
CREATE TABLE members (member member);
INSERT INTO lists VALUES (ARRAY['123456788', '905180000']), (ARRAY[' 900000005']);
INSERT INTO members VALUES (ROW('first', '123456788')), (ROW('second', '905180000 '));
CREATE TABLE heads (head text, digit integer GENERATED ALWAYS AS (checkdigit_compute(head)) STORED);
CREATE INDEX heads_by_digit ON heads (checkdigit_compute(head));
INSERT INTO heads (head) VALUES ('12345678'), ('123456789'), (' 90518000');
CREATE MATERIALIZED VIEW head_digits AS SELECT head, checkdigit_compute(head) AS digit FROM heads;
CREATE TABLE checked_heads (head text CHECK (checkdigit_compute(head) IS NOT NULL));
-- 1.0's answers: the check digit of the first eight characters as they are.
SET enable_seqscan = off;
SELECT '[' || head || ']' AS head, digit FROM heads WHERE checkdigit_compute(head) = 8 ORDER BY head;

-- A spaced value stops the update, which leaves 1.0 as it was, and says
-- where the value is stored: in a column of the domain, inside an array or
-- inside a composite type.
\set SHOW_CONTEXT never
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
UPDATE kept SET number = btrim(number, ' ');
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
UPDATE lists SET numbers = ARRAY(SELECT btrim(number, ' ') FROM unnest(numbers) AS number);
ALTER EXTENSION checkdigit UPDATE;
UPDATE members SET member.number = btrim((member).number, ' ');
-- Now it goes through: the index and the materialized view are rebuilt; the
-- generated column and the constraint, which only their owner's code can
-- bring up to date, are named with what to do.
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
SELECT '[' || number || ']' AS compacted FROM kept ORDER BY number;
SELECT numbers FROM lists ORDER BY numbers;

-- 1.1's answers, through the rebuilt index and view, and in the column once
-- it is recomputed.
SELECT '[' || head || ']' AS head, digit FROM head_digits ORDER BY head;
SELECT '[' || head || ']' AS head FROM heads WHERE checkdigit_compute(head) = 8 ORDER BY head;
SELECT '[' || head || ']' AS head FROM heads WHERE checkdigit_compute(head) IS NULL ORDER BY head;
UPDATE heads SET head = head;
RESET enable_seqscan;
SELECT '[' || head || ']' AS head, digit, digit IS NOT DISTINCT FROM checkdigit_compute(head) AS current
  FROM heads ORDER BY head;

-- The new functions are there, and the domain refuses new spaced values,
-- inside an array or a composite type too.
SELECT checkdigit_complete('12345678') AS complete,
       checkdigit_compact(' 12 ') AS compact,
       checkdigit_explain('123456789') AS explain,
       checkdigit_compute('1234') IS NULL AS compute_of_no_head_is_null;
INSERT INTO kept VALUES (' 905180000 ');
INSERT INTO lists VALUES (ARRAY['123456788', '123456788 ']);
INSERT INTO members VALUES (ROW('second', ' 905180000'));

RESET ROLE;
DROP OWNED BY checkdigit_updater;
DROP ROLE checkdigit_updater;
