// Writes the package's modules into OUT_DIR from its sources in src/: each
// ES module as it is, with the WebAssembly module of its part,
// OUT_DIR/<part>.wasm (which the package does not ship), written in as
// base64 where it names one, for bundlers, which leave out the parts a page
// does not import; and the same modules linked into one file, each part's
// code in a function of its own, for Node.js, whose loader takes a
// millisecond or more over each file: node.js, an ES module, and index.cjs,
// a CommonJS module for require(). The types are index.d.ts, and
// index.d.cts for require().
//   node package.mjs OUT_DIR
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
const PLACEHOLDER = '@NINECHECK_WASM_BASE64@';

// The module of `name` (as src/<name>.js), written into OUT_DIR: its source.
function written(name) {
  let source = readFileSync(join(here, 'src', `${name}.js`), 'utf8');
  if (source.includes(PLACEHOLDER)) {
    source = source.replace(PLACEHOLDER, readFileSync(join(out, `${name}.wasm`)).toString('base64'));
  }
  writeFileSync(join(out, `${name}.js`), source);
  return source;
}

// The modules as CommonJS, in the order they are needed: each one's code,
// the names it exports and what it is held in.
const linked = new Map();
function link(name) {
  if (linked.has(name)) return linked.get(name);
  const exported = [];
  const fail = () => {
    throw new Error(`src/${name}.js: an export or import that package.mjs cannot carry into CommonJS`);
  };
  const code = written(name)
    // import { a, b } from './part.js'; takes them from the part.
    .replace(/^import \{ ([\w, ]+) \} from '\.\/(\w+)\.js';$/gm, (_, names, part) => `const { ${names} } = ${link(part).held};`)
    // export * from './part.js'; exports what the part does.
    .replace(/^export \* from '\.\/(\w+)\.js';$/gm, (_, part) => {
      const { names, held } = link(part);
      exported.push(...names);
      return `const { ${names.join(', ')} } = ${held};`;
    })
    // A declaration is declared as it is and exported at the end.
    .replace(/^export (function|class|const) (\w+)/gm, (_, kind, declared) => {
      exported.push(declared);
      return `${kind} ${declared}`;
    });
  if (/^export /m.test(code) || /\bimport\b/.test(code.replace(/\/\/.*$/gm, ''))) fail();
  const part = { code, names: exported, held: `$${name}` };
  linked.set(name, part);
  return part;
}
const { code, names } = link('index');
const parts = [...linked.values()].filter((part) => part.held !== '$index')
  .map((part) => `const ${part.held} = (() => {\n${part.code}\nreturn { ${part.names.join(', ')} };\n})();\n`);
const linkedCode = `${parts.join('')}${code}\n`;
writeFileSync(join(out, 'node.js'), `${linkedCode}export { ${names.join(', ')} };\n`);
writeFileSync(join(out, 'index.cjs'), `'use strict';\n${linkedCode}module.exports = { ${names.join(', ')} };\n`);

const types = readFileSync(join(here, 'src', 'index.d.ts'), 'utf8');
writeFileSync(join(out, 'index.d.ts'), types);
writeFileSync(join(out, 'index.d.cts'), types);
