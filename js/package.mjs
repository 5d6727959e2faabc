// Writes the package's modules into OUT_DIR from the one source,
// src/index.js, with the WebAssembly module OUT_DIR/ninecheck.wasm (which
// the package does not ship) written in as base64: index.js, the ES module, and index.cjs, the same code as a
// CommonJS module for require(). The types are index.d.ts, and index.d.cts
// for require().
//   node package.mjs OUT_DIR
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
const wasm = join(out, 'ninecheck.wasm');
const source = readFileSync(join(here, 'src', 'index.js'), 'utf8')
  .replace('@NINECHECK_WASM_BASE64@', readFileSync(wasm).toString('base64'));
writeFileSync(join(out, 'index.js'), source);

// The source exports only declarations; as CommonJS, each is declared as it
// is and exported at the end.
const exported = [];
const common = source.replace(/^export (function|class|const) (\w+)/gm, (_, kind, name) => {
  exported.push(name);
  return `${kind} ${name}`;
});
if (/^export /m.test(common) || /\bimport\b/.test(common.replace(/\/\/.*$/gm, ''))) {
  throw new Error('src/index.js: an export or import that package.mjs cannot carry into CommonJS');
}
writeFileSync(join(out, 'index.cjs'), `'use strict';\n${common}\nmodule.exports = { ${exported.join(', ')} };\n`);

const types = readFileSync(join(here, 'src', 'index.d.ts'), 'utf8');
writeFileSync(join(out, 'index.d.ts'), types);
writeFileSync(join(out, 'index.d.cts'), types);
