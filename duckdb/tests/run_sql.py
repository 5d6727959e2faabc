#!/usr/bin/env python3
"""Runs one SQL statement on a database file through DuckDB's own Python
package, the extension loaded, and prints each row of its answer on a line,
the values parted by '|' and NULL as NULL, as the README's examples show
them (and run-sql.mjs prints them from Node.js); an error's first line goes
to standard error, and the exit status is then 1. It runs in the database's
folder, where a file the statement names is.

    python run_sql.py DATABASE STATEMENT
"""

import os
import sys

import duckdb


def shown(value):
    """A value as DuckDB shows it: booleans in lower case, a BLOB's bytes
    outside printable ASCII as \\xHH."""
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        return str(value).lower()
    if isinstance(value, bytes):
        return "".join(chr(byte) if 0x20 <= byte < 0x7F else f"\\x{byte:02X}" for byte in value)
    return str(value)


def main():
    database, statement = sys.argv[1], sys.argv[2]
    os.chdir(os.path.dirname(os.path.abspath(database)))
    connection = duckdb.connect(os.path.basename(database), config={"allow_unsigned_extensions": "true"})
    connection.load_extension(os.environ["CHECKDIGIT_DUCKDB_EXTENSION"])
    try:
        for row in connection.execute(statement).fetchall():
            print("|".join(shown(value) for value in row))
    except duckdb.Error as error:
        print(str(error).split("\n")[0], file=sys.stderr)
        sys.exit(1)
    finally:
        connection.close()


if __name__ == "__main__":
    main()
