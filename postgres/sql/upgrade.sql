-- Version 1.0 updated to 1.1, by a database owner who is no superuser, with
-- a number stored under 1.0 that 1.1 would refuse.
CREATE ROLE checkdigit_updater;
GRANT CREATE ON DATABASE :"DBNAME" TO checkdigit_updater;
GRANT CREATE ON SCHEMA public TO checkdigit_updater;
SET ROLE checkdigit_updater;
CREATE EXTENSION checkdigit VERSION '1.0';
CREATE TABLE kept (number checkdigit_number);
INSERT INTO kept VALUES (' 123456788 '), ('905180000');
-- The spaced value stops the update, which leaves 1.0 as it was.
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
UPDATE kept SET number = btrim(number, ' ');
ALTER EXTENSION checkdigit UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'checkdigit';
SELECT '[' || number || ']' AS compacted FROM kept ORDER BY number;

-- The new functions are there, and the domain refuses new spaced values.
SELECT checkdigit_complete('12345678') AS complete,
       checkdigit_compact(' 12 ') AS compact,
       checkdigit_explain('123456789') AS explain,
       checkdigit_compute('1234') IS NULL AS compute_of_no_head_is_null;
INSERT INTO kept VALUES (' 905180000 ');

RESET ROLE;
DROP OWNED BY checkdigit_updater;
DROP ROLE checkdigit_updater;
