"""A pytest plugin for mutmut's runs, while mutmut maps each function to the
tests that call it:

- the functions that the processes a test starts call (see
  sitecustomize.py) count as called by that test;
- the functions called as the tests are collected (a module's import,
  which works out a table or registers a format) count as called by every
  test, since each test may lean on what they made. mutmut would take them
  as called by the first test alone.
"""

import os
import shutil
import tempfile

import pytest

_on_import = set()


def _mapping():
    return os.environ.get("MUTANT_UNDER_TEST") == "stats"


def pytest_configure(config):
    if _mapping():
        os.environ["NINECHECK_MUTMUT_CALLS"] = tempfile.mkdtemp(prefix="mutmut-calls-")


def pytest_unconfigure(config):
    folder = os.environ.pop("NINECHECK_MUTMUT_CALLS", None)
    if folder:
        shutil.rmtree(folder)


def pytest_collection_finish(session):
    if _mapping():
        from mutmut.state import state

        _on_import.update(state()._stats)
        state()._stats.clear()


@pytest.hookimpl(tryfirst=True)
def pytest_runtest_teardown(item, nextitem):
    # Before mutmut's own teardown, which takes the calls made so far as
    # this test's.
    folder = os.environ.get("NINECHECK_MUTMUT_CALLS")
    if not folder:
        return
    from mutmut.state import state

    state()._stats.update(_on_import)
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as calls:
            state()._stats.update(calls.read().split())
        os.remove(path)
