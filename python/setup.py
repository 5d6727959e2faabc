# The compiled extension, built with pybind11's helpers over the library's
# headers (the check-digit library is header only), one folder up; and the
# version, which is the project's one version, from its CMakeLists.txt.
import re
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup

here = Path(__file__).resolve().parent
root = here.parent


def project_version():
    project = (root / "CMakeLists.txt").read_text()
    return re.search(r"project\(\s*checkdigit\s+VERSION\s+([0-9.]+)", project).group(1)


version = project_version()
(here / "checkdigit" / "_version.py").write_text(
    f'"""The project\'s version; written by the build."""\n\n__version__ = "{version}"\n'
)
setup(
    version=version,
    ext_modules=[
        Pybind11Extension(
            "checkdigit._checkdigit",
            ["src/_checkdigit.cpp"],
            include_dirs=[str(root / "checkdigit" / "include"), str(root / "numtext" / "include")],
            cxx_std=20,
        )
    ],
)
