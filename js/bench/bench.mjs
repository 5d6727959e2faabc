// ninecheck against the rule written by hand in JavaScript, the way a user
// would write it (a regular expression and a loop over the digits), over a
// million pre-made strings, in one run; with the module's size, the time to
// instantiate it, and the time from importing the package to its first
// answer.
//   node bench/bench.mjs        (NINECHECK_DIST: the built package, default dist/)
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const dist = resolve(process.env.NINECHECK_DIST ?? 'dist');
// Node.js's loader costs the first import of any file a few milliseconds;
// an empty module's import first leaves that out of the package's.
await import('data:text/javascript,export default 0');
const importStart = performance.now();
// The package as Node.js imports it, its modules linked into one file.
const { decide, decideMany } = await import(pathToFileURL(resolve(dist, 'node.js')).href);
decide('123456788');
const readyMs = performance.now() - importStart;
// The modules the package carries inside its parts, as the build left them
// beside: deciding's is the one a page that decides is ready after.
const wasmFiles = ['decide', 'validate', 'generate'].map((part) => [part, readFileSync(resolve(dist, `${part}.wasm`))]);
const [[, wasmFile]] = wasmFiles;

// The rule as a user writes it: nine digits after trimming spaces, the
// position terms worked out once, and the shifted block.
const TERMS = Array.from({ length: 8 }, (_, i) => Array.from({ length: 10 }, (_, d) => {
  const t = (d + 9 - (i + 1)) % 10;
  return t === 0 ? 0 : 1 + ((t << (9 - (i + 1))) - 1) % 9;
}));
const NINE_DIGITS = /^ *([0-9]{9}) *$/;
function handWritten(text) {
  const match = NINE_DIGITS.exec(text);
  if (match === null) return 2;
  const number = match[1];
  let total = 0;
  for (let i = 0; i < 8; ++i) total += TERMS[i][number.charCodeAt(i) - 48];
  const check = (10 - (total % 10)) % 10;
  const found = number.charCodeAt(8) - 48;
  const inBlock = number >= '900000005' && number <= '905180008';
  return found === check || (inBlock && found === (check + 1) % 10) ? 0 : 1;
}

let seed = 4242;
const random = (below) => {
  seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
  return Math.floor((seed / 2 ** 32) * below);
};
const texts = Array.from({ length: 1_000_000 }, () => String(random(1e9)).padStart(9, '0'));
for (let i = 0; i < 1000; ++i) {
  if (decide(texts[i]) !== handWritten(texts[i])) throw new Error(`disagree on ${texts[i]}`);
}

// The best of five runs of each, taken in turn.
function best(work) {
  let fastest = Infinity;
  for (let run = 0; run < 5; ++run) {
    const start = process.hrtime.bigint();
    work();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return fastest;
}
let sink = 0;
const handMs = best(() => { for (const text of texts) sink += handWritten(text); });
const decideMs = best(() => { for (const text of texts) sink += decide(text); });
const manyMs = best(() => { sink += decideMany(texts)[0]; });
const instantiateMs = best(() => { new WebAssembly.Instance(new WebAssembly.Module(wasmFile), {}); });

const perNumber = (ms) => `${((ms * 1e6) / texts.length).toFixed(1)} ns a number`;
console.log(`${texts.length} nine-digit strings, best of 5 runs (${sink > 0 ? 'checked' : ''})`);
console.log(`hand-written rule in JavaScript   ${handMs.toFixed(1)} ms  ${perNumber(handMs)}`);
console.log(`decide, one call a number         ${decideMs.toFixed(1)} ms  ${perNumber(decideMs)}  ${(decideMs / handMs).toFixed(2)}x the hand-written rule`);
console.log(`decideMany over all of them       ${manyMs.toFixed(1)} ms  ${perNumber(manyMs)}  ${(manyMs / handMs).toFixed(2)}x the hand-written rule`);
for (const [part, file] of wasmFiles) {
  console.log(`${`${part}.wasm`.padEnd(34)}${file.length} bytes, ${gzipSync(file, { level: 9 }).length} gzipped`);
}
console.log(`compiling and instantiating decide.wasm ${instantiateMs.toFixed(2)} ms`);
console.log(`import to the first answer       ${readyMs.toFixed(2)} ms (after an empty module's import)`);
