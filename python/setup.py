# The compiled extension, built with pybind11's helpers over the project's
# C++ sources: the library (its headers and its kernels), the shared line
# reader and the exit statuses of the programs.
#
# In the project's tree, the build first stages those sources into native/,
# the project's changelog and licence beside this file, and the project's
# one version into ninecheck/_version.py, from its template, as CMake writes
# it; an sdist carries them all, so that a wheel builds from the sdist
# alone, with nothing outside its folder. The packages are named here, not
# in pyproject.toml, whose [tool.setuptools] table setuptools still warns of.
import re
import runpy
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
    "include/checkdigit/decide.hpp": "checkdigit/include/checkdigit/decide.hpp",
    "include/checkdigit/explain.hpp": "checkdigit/include/checkdigit/explain.hpp",
    "include/checkdigit/rule.hpp": "checkdigit/include/checkdigit/rule.hpp",
    "include/checkdigit/generate.hpp": "checkdigit/include/checkdigit/generate.hpp",
    "include/checkdigit/many.hpp": "checkdigit/include/checkdigit/many.hpp",
    "include/checkdigit/numtext.hpp": "numtext/include/checkdigit/numtext.hpp",
    "src/kernel.hpp": "checkdigit/src/kernel.hpp",
    "src/many.cpp": "checkdigit/src/many.cpp",
    "src/portable.cpp": "checkdigit/src/portable.cpp",
    "src/avx2.cpp": "checkdigit/src/avx2.cpp",
    "lines/reader.hpp": "lines/reader.hpp",
    "lines/reader.cpp": "lines/reader.cpp",
    "lines/range.hpp": "lines/range.hpp",
    "lines/range.cpp": "lines/range.cpp",
    "lines/statuses.hpp": "lines/statuses.hpp",
    "output/runtime_error.hpp": "output/runtime_error.hpp",
}


def stage_from_project():
    reader = project / "cmake" / "project_version.py"
    if not reader.exists():
        return  # an sdist: everything is staged already
    for staged, source in STAGED.items():
        target = native / staged
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(project / source, target)
    shutil.copyfile(project / "CHANGELOG.md", here / "CHANGELOG.md")
    shutil.copyfile(project / "LICENSE", here / "LICENSE")
    version = runpy.run_path(str(reader))["project_version"]()
    template = (here / "ninecheck" / "_version.py.in").read_text()
    version_file.write_text(template.replace("@PROJECT_VERSION@", version))


def staged_version():
    return re.search(r'__version__ = "([^"]+)"', version_file.read_text()).group(1)


stage_from_project()
setup(
    version=staged_version(),
    packages=["ninecheck"],
    package_data={"ninecheck": ["py.typed"]},
    ext_modules=[
        Pybind11Extension(
            "ninecheck._ninecheck",
            ["src/_ninecheck.cpp", "native/lines/reader.cpp", "native/lines/range.cpp",
             "native/src/many.cpp", "native/src/portable.cpp", "native/src/avx2.cpp"],
            include_dirs=["native/include", "native/lines", "native/output"],
            cxx_std=20,
        )
    ],
)
