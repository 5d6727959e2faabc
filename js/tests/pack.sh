#!/usr/bin/env bash
# The package as a user gets it, by the page's commands as it shows them, in
# a copy of the tree: its tests (`npm ci && npm test`), its tarball (`npm
# run build && npm pack ./dist`), its demo (on a free port, as `npm run demo
# -- PORT` takes one) and its benchmark; the tarball installed offline into
# an empty folder, and used from Node.js there, as the page's `node -e` does.
#   pack.sh WORK_DIR VERSION
set -euo pipefail
shopt -s inherit_errexit
work=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../testkit/page.sh
source "$here/../../testkit/page.sh"
rm -rf "$work"
mkdir -p "$work/app"
page_tree "$work/tree"
cd "$work/tree/js"
page=$here/../README.md
mapfile -t lines < <(page_commands "$page" "npm ci && npm test" | sed 's/  *# .*//')
[[ ${#lines[@]} = 4 && ${lines[2]} = "npm run demo" ]] ||
  { echo "the page's npm block is not the four lines this test knows" >&2; exit 1; }
for line in "${lines[0]}" "${lines[1]}" "${lines[3]}"; do
  bash -euo pipefail -c "$line" >"$work/npm.log" 2>&1 || { cat "$work/npm.log" >&2; echo "failed: $line" >&2; exit 1; }
done
grep -q '(checked)' "$work/npm.log" || { echo "the benchmark checked no answer" >&2; exit 1; }
tarball=$work/tree/js/ninecheck-$version.tgz
[ -f "$tarball" ] || { echo "npm pack wrote no ninecheck-$version.tgz" >&2; exit 1; }

# The demo prints its address, and serves its page and the package.
npm run --silent demo -- 0 >"$work/demo.log" 2>&1 &
demo=$!
trap 'kill "$demo" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/demo.log" || true)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { cat "$work/demo.log" >&2; echo "the demo printed no address" >&2; exit 1; }
node --input-type=module -e "
const [page, module] = await Promise.all(['', 'ninecheck/index.js'].map((path) => fetch(process.argv[1] + path)));
if (!page.ok || !(await page.text()).includes('<form')) throw new Error('the demo serves no form');
if (!module.ok) throw new Error('the demo serves no package');
" "$address"
kill "$demo"

cd "$work/app"
npm init -y >/dev/null
npm install --offline --no-audit --no-fund "$tarball" >/dev/null
# The project's changelog travels with the package.
cmp node_modules/ninecheck/CHANGELOG.md "$here/../../CHANGELOG.md"
node --input-type=module - "$version" <<'JS'
import { readFileSync } from 'node:fs';
import { decide, explain, calcCheckDigit } from 'ninecheck';
const version = process.argv[2];
const manifest = JSON.parse(readFileSync('node_modules/ninecheck/package.json', 'utf8'));
if (manifest.version !== version) throw new Error(`version ${manifest.version}, not ${version}`);
// Node.js takes the package's modules linked into one file.
if (!import.meta.resolve('ninecheck').endsWith('/ninecheck/node.js')) throw new Error(`import took ${import.meta.resolve('ninecheck')}`);
if (decide('123456788') !== 0 || explain('900000003').expected.join() !== '4,5' || calcCheckDigit('12345678') !== '8') {
  throw new Error('the installed package answers wrongly');
}
console.log(`installed ninecheck ${version}`);
JS
# require() takes the same package, from its CommonJS twin, as the page's
# line does.
node -e "
const { decide, calcCheckDigit } = require('ninecheck');
if (decide('123456789') !== 1 || calcCheckDigit('90518000') !== '9') throw new Error('require() answers wrongly');
"
required=$(page_commands "$page" "node -e")
[ "$(bash -c "$required")" = 0 ] || { echo "the page's require() line does not print 0" >&2; exit 1; }
