"""The package's build backend: scikit-build-core's, which drives CMake over
this folder, after staging what the build needs from the project's tree
when it runs in one.

In the tree, each build first writes ``native/_ninecheck.cpp`` (the module
and the project's C++ it compiles, as ``tools/amalgamate.py --python``
joins them, the header of the version among them, which scikit-build-core
reads the package's version from) and copies the project's changelog and
licence beside this folder; an sdist carries them all, so that a wheel
builds from the sdist alone, with nothing outside its folder.
"""

import shutil
import subprocess
import sys
from pathlib import Path

from scikit_build_core import build as _scikit_build
from scikit_build_core.build import *  # noqa: F401,F403 (the hooks kept as they are)

_HERE = Path(__file__).resolve().parent.parent
_PROJECT = _HERE.parent


def _stage() -> None:
    amalgamate = _PROJECT / "tools" / "amalgamate.py"
    if not amalgamate.exists():
        return  # an sdist: everything is staged already
    shutil.rmtree(_HERE / "native", ignore_errors=True)
    subprocess.run([sys.executable, str(amalgamate), "--python", str(_HERE / "native")], check=True)
    for name in ("CHANGELOG.md", "LICENSE"):
        shutil.copyfile(_PROJECT / name, _HERE / name)


def build_sdist(sdist_directory, config_settings=None):
    _stage()
    return _scikit_build.build_sdist(sdist_directory, config_settings)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    _stage()
    return _scikit_build.build_wheel(wheel_directory, config_settings, metadata_directory)


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    _stage()
    return _scikit_build.build_editable(wheel_directory, config_settings, metadata_directory)


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    _stage()
    return _scikit_build.prepare_metadata_for_build_wheel(metadata_directory, config_settings)


def prepare_metadata_for_build_editable(metadata_directory, config_settings=None):
    _stage()
    return _scikit_build.prepare_metadata_for_build_editable(metadata_directory, config_settings)
