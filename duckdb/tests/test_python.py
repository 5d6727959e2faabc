"""The extension in DuckDB's own Python package: the shared case table
through every function, as VARCHAR and as BLOB, NULLs, the test numbers of
checkdigit_generate, and the page's examples, its Python as written and its
SQL by the checker the other pages use. Run by with_python.sh."""

import json
import os
import re
import subprocess
import sys

import duckdb
import pytest

from shared_cases import generated_cases, shared_cases

NUMBERS, HEADS = shared_cases()
EXTENSION = os.environ["CHECKDIGIT_DUCKDB_EXTENSION"]
HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = os.path.join(HERE, "..", "README.md")


@pytest.fixture(scope="module")
def connection():
    connection = duckdb.connect(config={"allow_unsigned_extensions": "true"})
    connection.load_extension(EXTENSION)
    yield connection
    connection.close()


def _utf8(text):
    try:
        return text.decode()
    except UnicodeDecodeError:
        return None


def test_the_case_table_as_varchar_and_as_blob(connection):
    for number, code, explanation, sentence in NUMBERS:
        values = [number] + ([number.decode()] if _utf8(number) is not None else [])
        for value in values:
            row = connection.execute("SELECT checkdigit_decide($1), checkdigit_is_valid($1), checkdigit_explain($1),"
                                     " checkdigit_sentence($1), checkdigit_compact($1)", [value]).fetchone()
            assert row[:2] == (code, code == 0), value
            assert json.loads(row[2]) == explanation, value
            assert row[3] == sentence, value
            assert row[4] == value.strip(b" " if isinstance(value, bytes) else " "), value


def test_heads_are_completed(connection):
    for head, digit, _ in HEADS:
        digit_of, completed = connection.execute("SELECT checkdigit_check_digit($1), checkdigit_complete($1)",
                                                 [head]).fetchone()
        assert digit_of == digit, head
        assert completed == (None if digit is None else head.strip(b" ").decode() + str(digit)), head


def test_null_gives_null(connection):
    functions = ["decide", "is_valid", "explain", "sentence", "check_digit", "complete", "compact"]
    selected = ", ".join(f"checkdigit_{name}(NULL::VARCHAR)" for name in functions)
    row = connection.execute(f"SELECT {selected}").fetchone()
    assert row == (None,) * len(functions)


def test_generate_makes_the_librarys_numbers(connection):
    for (kind, seed), expected in generated_cases().items():
        made = connection.execute("SELECT number FROM checkdigit_generate($1, $2, $3)",
                                  [len(expected), kind, seed if seed < 2**63 else seed - 2**64]).fetchall()
        assert [number.encode() for number, in made] == expected, (kind, seed)


def _beside_the_extension(folder):
    """The page's path to the extension, from the top of the tree, in folder."""
    path = folder / "build" / "duck" / "duckdb" / "checkdigit.duckdb_extension"
    path.parent.mkdir(parents=True)
    path.symlink_to(EXTENSION)


def test_the_pages_python_runs_as_written(tmp_path):
    block, = re.findall(r"```python\n(.*?)```", open(PAGE, encoding="utf-8").read(), re.S)
    _beside_the_extension(tmp_path)
    printed = subprocess.run([sys.executable, "-c", block], cwd=tmp_path, capture_output=True, text=True,
                             check=True).stdout
    assert printed.splitlines() == re.findall(r"^print\(.*\)\s+# (.*)$", block, re.M)


def test_the_pages_shell_command_prints_what_it_says(tmp_path):
    # The shell of DuckDB's duckdb-cli package, in this Python's venv.
    command, printed = re.findall(r"```sh\n(duckdb .*?)\n```\n\nprints\n\n```text\n(.*?)```",
                                  open(PAGE, encoding="utf-8").read(), re.S)[0]
    _beside_the_extension(tmp_path)
    path = os.pathsep.join([os.path.dirname(sys.executable), os.environ["PATH"]])
    run = subprocess.run(["bash", "-c", command], cwd=tmp_path, env=dict(os.environ, PATH=path),
                         capture_output=True, text=True)
    assert (run.returncode, run.stderr, run.stdout) == (0, "", printed)


def test_the_pages_sql_answers_what_it_says(tmp_path):
    run = subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "testkit", "readme_examples.py"), PAGE,
                          sys.executable, os.path.join(HERE, "run_sql.py"), str(tmp_path / "numbers.duckdb")],
                         capture_output=True, text=True)
    assert run.returncode == 0, run.stdout + run.stderr
