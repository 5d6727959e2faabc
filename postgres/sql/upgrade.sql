-- Version 1.0 updated to 1.1, by a database owner who is no superuser, with
-- numbers stored under 1.0 that 1.1 would refuse, the domain inside an array
-- and a composite type; 1.0's answers of checkdigit_compute stored in an
-- index, an index over a function of the owner's, a generated column, a
-- materialized view and a constraint; and another session holding
-- temporary tables of its own.
CREATE EXTENSION dblink;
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
-- No catalog links this index to checkdigit_compute.
CREATE FUNCTION own_digit(text) RETURNS integer IMMUTABLE LANGUAGE sql AS 'SELECT checkdigit_compute($1)';
CREATE INDEX heads_by_own_digit ON heads (own_digit(head));
INSERT INTO heads (head) VALUES ('12345678'), ('123456789'), (' 90518000');
CREATE MATERIALIZED VIEW head_digits AS SELECT head, checkdigit_compute(head) AS digit FROM heads;
CREATE TABLE checked_heads (head text CHECK (checkdigit_compute(head) = 8));
INSERT INTO checked_heads VALUES ('123456789');
RESET ROLE;

-- Another session: a temporary table indexed on checkdigit_compute, and one
-- holding a spaced number.
SELECT dblink_connect('elsewhere', format('host=%s port=%s dbname=%s',
    split_part(current_setting('unix_socket_directories'), ',', 1), current_setting('port'),
    current_database()));
SELECT dblink_exec('elsewhere', $$CREATE TEMP TABLE temp_heads (head text)$$);
SELECT dblink_exec('elsewhere', $$CREATE INDEX ON temp_heads (checkdigit_compute(head))$$);
SELECT dblink_exec('elsewhere', $$INSERT INTO temp_heads VALUES ('123456789'), ('12345678')$$);
SELECT dblink_exec('elsewhere', $$CREATE TEMP TABLE temp_kept (number checkdigit_number)$$);
SELECT dblink_exec('elsewhere', $$INSERT INTO temp_kept VALUES (' 123456788')$$);

SET ROLE checkdigit_updater;
-- 1.0's answers: the check digit of the first eight characters as they are.
SET enable_seqscan = off;
SET enable_bitmapscan = off;
SELECT '[' || head || ']' AS head, digit FROM heads WHERE checkdigit_compute(head) = 8 ORDER BY head;
SELECT '[' || head || ']' AS head FROM heads WHERE own_digit(head) = 8 ORDER BY head;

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
-- Another session's temporary table cannot be read: the update names it,
-- and what to do (the number of its schema is that session's, and varies).
DO $$
DECLARE
  message text;
  hint text;
BEGIN
  ALTER EXTENSION checkdigit UPDATE;
EXCEPTION WHEN object_in_use THEN
  GET STACKED DIAGNOSTICS message = MESSAGE_TEXT, hint = PG_EXCEPTION_HINT;
  RAISE NOTICE '%', regexp_replace(message, 'pg_temp_[0-9]+', 'pg_temp_N');
  RAISE NOTICE '%', regexp_replace(hint, 'pg_temp_[0-9]+', 'pg_temp_N');
END $$;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
RESET ROLE;
SELECT dblink_exec('elsewhere', 'DROP TABLE temp_kept');
SET ROLE checkdigit_updater;
SET enable_seqscan = off;
SET enable_bitmapscan = off;

-- Now it goes through, with no warning and nothing rebuilt, while the other
-- session still holds its indexed temporary table.
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
SELECT '[' || number || ']' AS compacted FROM kept ORDER BY number;
SELECT numbers FROM lists ORDER BY numbers;

-- No stored answer differs from what the functions give: checkdigit_compute
-- answers as 1.0 did, through both indexes, the view, the column and the
-- constraint alike; checkdigit_check_digit is 1.1's digit of a head.
SELECT '[' || head || ']' AS head FROM heads WHERE checkdigit_compute(head) = 8 ORDER BY head;
SELECT '[' || head || ']' AS head, own_digit(head) FROM heads WHERE own_digit(head) = 8 ORDER BY head;
RESET enable_seqscan;
RESET enable_bitmapscan;
SELECT '[' || h.head || ']' AS head, h.digit,
       h.digit IS NOT DISTINCT FROM checkdigit_compute(h.head) AS column_current,
       v.digit IS NOT DISTINCT FROM checkdigit_compute(h.head) AS view_current,
       checkdigit_check_digit(h.head) AS check_digit
  FROM heads AS h JOIN head_digits AS v USING (head) ORDER BY h.head;
SELECT count(*) AS failing_the_constraint FROM checked_heads WHERE NOT checkdigit_compute(head) = 8;
RESET ROLE;
SELECT head FROM dblink('elsewhere', $$SET enable_seqscan = off;
    SELECT head FROM temp_heads WHERE checkdigit_compute(head) = 8 ORDER BY head$$) AS t(head text);
-- Dropped there, before the session ends: a session that has gone drops
-- its temporary tables only after it has said goodbye.
SELECT dblink_exec('elsewhere', 'DROP TABLE temp_heads');
SELECT dblink_disconnect('elsewhere');
SET ROLE checkdigit_updater;

-- The new functions are there, and the domain refuses new spaced values,
-- inside an array or a composite type too.
SELECT checkdigit_complete('12345678') AS complete,
       checkdigit_compact(' 12 ') AS compact,
       checkdigit_explain('123456789') AS explain,
       checkdigit_explain_json('123456789') AS explain_json,
       checkdigit_sentence('123456789') AS sentence,
       checkdigit_check_digit('1234') IS NULL AS no_digit_of_a_short_head;
INSERT INTO kept VALUES (' 905180000 ');
INSERT INTO lists VALUES (ARRAY['123456788', '123456788 ']);
INSERT INTO members VALUES (ROW('second', ' 905180000'));

RESET ROLE;
DROP OWNED BY checkdigit_updater;
DROP ROLE checkdigit_updater;
DROP EXTENSION dblink;
