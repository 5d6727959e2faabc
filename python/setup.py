# The compiled extension, built with pybind11's helpers over the library's
# headers (the check-digit library is header only), one folder up.
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup

root = Path(__file__).resolve().parent.parent
setup(
    ext_modules=[
        Pybind11Extension(
            "checkdigit._checkdigit",
            ["src/_checkdigit.cpp"],
            include_dirs=[str(root / "checkdigit" / "include"), str(root / "numtext" / "include")],
            cxx_std=20,
        )
    ],
)
