#!/usr/bin/env bash
# The package as a user gets it: npm pack of the built package, installed
# offline into an empty folder, and used from Node.js there.
#   pack.sh DIST_DIR WORK_DIR VERSION
set -euo pipefail
dist=$1 work=$2 version=$3
rm -rf "$work"
mkdir -p "$work/app"
tarball=$(cd "$work" && npm pack --silent "$dist")
cd "$work/app"
npm init -y >/dev/null
npm install --offline --no-audit --no-fund "../$tarball" >/dev/null
# The project's changelog travels with the package.
cmp node_modules/ninecheck/CHANGELOG.md "$(dirname "$0")/../../CHANGELOG.md"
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
# require() takes the same package, from its CommonJS twin.
node -e "
const { decide, calcCheckDigit } = require('ninecheck');
if (decide('123456789') !== 1 || calcCheckDigit('90518000') !== '9') throw new Error('require() answers wrongly');
"
