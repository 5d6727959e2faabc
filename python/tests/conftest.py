"""What the suites take from the project's tree: its testkit, whose
shared_cases reads the shared case table from the program that
CHECKDIGIT_CASES names, on the path where the project's build runs them.
Away from the tree, as an unpacked sdist's tests run, there is neither: a
stand-in takes its place, whose every call skips the module or the test
that asks for the table, saying why."""

import sys
import types
import unittest

try:
    import shared_cases  # noqa: F401  (the tree's, found on the path)
except ImportError:
    def _skip(*_arguments):
        raise unittest.SkipTest("no shared case table away from the project's tree: its testkit and the program "
                                "that CHECKDIGIT_CASES names are there alone")

    _stand_in = types.ModuleType("shared_cases")
    _stand_in.shared_cases = _stand_in.generated_cases = _stand_in.sql_functions = _skip
    sys.modules["shared_cases"] = _stand_in
