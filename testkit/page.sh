# shellcheck shell=bash
# What the tests that run a page's commands as it shows them share, sourced
# by them:
#   page_commands PAGE START   the page's sh block whose first line starts
#                              with START, as it stands (a \n in START
#                              matches a line's end, for a block told apart
#                              by its second line)
#   page_block PAGE LANGUAGE [N]
#                              the page's Nth block (the first without N)
#                              fenced as LANGUAGE, between its fences
#   page_tree FOLDER           a copy of the project's files in FOLDER (a new
#                              one), for commands that build in the tree or
#                              name paths in it, so that they write nowhere
#                              but there
#   page_run PAGE START        runs that block in the current folder, as a
#                              user pastes it into bash, and fails, saying
#                              what it ran, if the page has no such block or
#                              a command of it fails

page_project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

page_commands() {
  # shellcheck disable=SC2016
  awk -v start="$2" '/^```sh$/ { inside = 1; text = ""; next }
    /^```$/ { if (inside && index(text, start) == 1) printf "%s", text; inside = 0 }
    inside { text = text $0 "\n" }' "$1"
}

page_block() {
  # shellcheck disable=SC2016
  awk -v language="$2" -v n="${3:-1}" '$0 == "```" language { inside = ++seen == n; next }
    /^```$/ { inside = 0 } inside' "$1"
}

# The files git knows of, committed or not, and those not yet added that it
# does not ignore: the tree as a fresh clone of it would be, with this
# checkout's edits.
page_tree() {
  local folder file
  mkdir "$1"
  folder=$(cd "$1" && pwd)
  (
    cd "$page_project" || exit
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
      # A file deleted but not yet committed is no part of the tree.
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | xargs -0 cp -P --parents -t "$folder"
  )
}

page_run() {
  local lines
  lines=$(page_commands "$1" "$2")
  [ -n "$lines" ] || { echo "$1 has no sh block starting with: $2" >&2; return 1; }
  bash -euo pipefail -c "$lines" || { printf "%s: these commands failed:\n%s\n" "$1" "$lines" >&2; return 1; }
}
