"""The package's build backend: scikit-build-core's, which drives CMake over
this folder, after staging what the build needs from the project's tree
when it runs in one.

In the tree, each build first writes ``native/_ninecheck.cpp`` (the module
and the project's C++ it compiles, as ``tools/amalgamate.py --python``
joins them), copies the project's changelog and licence beside this folder,
and writes the project's one version into ``ninecheck/_version.py`` from its
template; an sdist carries them all, so that a wheel builds from the sdist
alone, with nothing outside its folder.
"""

import runpy
import shutil
import subprocess
import sys
from pathlib import Path

from scikit_build_core import build as _scikit_build
from scikit_build_core.build import *  # noqa: F401,F403 (the hooks kept as they are)

_HERE = Path(__file__).resolve().parent.parent
_PROJECT = _HERE.parent


def _stage() -> None:
    reader = _PROJECT / "tools" / "project_version.py"
    if not reader.exists():
        return  # an sdist: everything is staged already
    shutil.rmtree(_HERE / "native", ignore_errors=True)
    subprocess.run([sys.executable, str(_PROJECT / "tools" / "amalgamate.py"), "--python", str(_HERE / "native")],
                   check=True)
    for name in ("CHANGELOG.md", "LICENSE"):
        shutil.copyfile(_PROJECT / name, _HERE / name)
    version = runpy.run_path(str(reader))["project_version"]()
    template = (_HERE / "ninecheck" / "_version.py.in").read_text()
    (_HERE / "ninecheck" / "_version.py").write_text(template.replace("@PROJECT_VERSION@", version))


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
