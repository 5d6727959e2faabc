# shellcheck shell=bash
# The CPythons a release builds wheels for and its tests install them into,
# sourced by tools/release.sh and tests/registries.sh:
#   cpython 3.X   the path of CPython 3.X: python3.X on PATH, or pyenv's
#                 (whose shim on PATH runs only the version pyenv selects)
cpython() {
  local found
  for found in "$(command -v "python$1" || true)" "$(pyenv root 2>/dev/null)"/versions/"$1".*/bin/"python$1"; do
    if [ -x "$found" ] && "$found" -c '' 2>/dev/null; then
      echo "$found"
      return
    fi
  done
  echo "no CPython $1 (python$1 on PATH, or pyenv's)" >&2
  return 1
}
