# The compiled extension, built with pybind11's helpers over the project's
# C++ sources: the header-only library and the batch tool's line reader.
#
# In the project's tree, the build first stages those sources into native/
# and the project's one version (its CMakeLists.txt) into
# ninecheck/_version.py; an sdist carries both, so that a wheel builds from
# the sdist alone, with nothing outside its folder.
import re
import shutil
from pathlib import Path

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup

here = Path(__file__).resolve().parent
project = here.parent
native = here / "native"
version_file = here / "ninecheck" / "_version.py"

# Where each staged source comes from in the project's tree.
STAGED = {
    "include/checkdigit/checkdigit.hpp": "checkdigit/include/checkdigit/checkdigit.hpp",
    "include/checkdigit/numtext.hpp": "numtext/include/checkdigit/numtext.hpp",
    "batch/reader.hpp": "batch/reader.hpp",
    "batch/reader.cpp": "batch/reader.cpp",
}


def stage_from_project():
    cmake = project / "CMakeLists.txt"
    if not cmake.exists() or not (project / "batch" / "reader.hpp").exists():
        return  # an sdist: everything is staged already
    for staged, source in STAGED.items():
        target = native / staged
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(project / source, target)
    version = re.search(r"project\(\s*checkdigit\s+VERSION\s+([0-9.]+)", cmake.read_text()).group(1)
    version_file.write_text(
        f'"""The project\'s version; written by the build."""\n\n__version__ = "{version}"\n'
    )


def staged_version():
    return re.search(r'__version__ = "([^"]+)"', version_file.read_text()).group(1)


stage_from_project()
setup(
    version=staged_version(),
    ext_modules=[
        Pybind11Extension(
            "ninecheck._ninecheck",
            ["src/_ninecheck.cpp", "native/batch/reader.cpp"],
            include_dirs=["native/include", "native/batch"],
            cxx_std=20,
        )
    ],
)
