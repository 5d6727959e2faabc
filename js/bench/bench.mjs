// ninecheck against the rule written by hand in JavaScript as a careful user
// writes it for speed (a loop over the character codes, no regular
// expression), over a million pre-made strings, in one run; with the
// module's size, the time to instantiate it, and the time from importing the
// package to its first answer.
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

// The rule as a user writes it: nine digits after trimming spaces, read a
// character code at a time, the position terms worked out once into one
// flat table, and the shifted block.
const TERMS = Int8Array.from({ length: 80 }, (_, k) => {
  const i = Math.floor(k / 10);
  const t = ((k % 10) + 9 - (i + 1)) % 10;
  return t === 0 ? 0 : 1 + ((t << (9 - (i + 1))) - 1) % 9;
});
function handWritten(text) {
  let start = 0;
  let end = text.length;
  while (start < end && text.charCodeAt(start) === 32) ++start;
  while (end > start && text.charCodeAt(end - 1) === 32) --end;
  if (end - start !== 9) return 2;
  let total = 0;
  for (let i = 0; i < 8; ++i) {
    const digit = text.charCodeAt(start + i) - 48;
    if (digit < 0 || digit > 9) return 2;
    total += TERMS[i * 10 + digit];
  }
  const found = text.charCodeAt(start + 8) - 48;
  if (found < 0 || found > 9) return 2;
  const check = (10 - (total % 10)) % 10;
  if (found === check) return 0;
  // Only numbers from 900000005 to 905180008 may carry the digit above.
  if (text.charCodeAt(start) !== 57 || text.charCodeAt(start + 1) !== 48) return 1;
  const number = start === 0 && end === text.length ? text : text.slice(start, end);
  const inBlock = number >= '900000005' && number <= '905180008';
  return inBlock && found === (check + 1) % 10 ? 0 : 1;
}

let seed = 4242;
const random = (below) => {
  seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
  return Math.floor((seed / 2 ** 32) * below);
};
const texts = Array.from({ length: 1_000_000 }, () => String(random(1e9)).padStart(9, '0'));
// The two agree on the strings timed, on numbers around the shifted block,
// and on numbers with spaces around them.
const checked = [
  ...texts.slice(0, 1000),
  ...Array.from({ length: 1000 }, () => `90${String(random(1e7)).padStart(7, '0')}`),
  ...texts.slice(0, 100).map((text) => `  ${text} `),
];
for (const text of checked) {
  if (decide(text) !== handWritten(text)) throw new Error(`disagree on ${text}`);
}

// Five rounds, each running every one of them once in turn; the best of
// each one's five counts.
const work = {
  hand: () => { for (const text of texts) sink += handWritten(text); },
  decide: () => { for (const text of texts) sink += decide(text); },
  many: () => { sink += decideMany(texts)[0]; },
  instantiate: () => { new WebAssembly.Instance(new WebAssembly.Module(wasmFile), {}); },
};
const fastest = Object.fromEntries(Object.keys(work).map((name) => [name, Infinity]));
let sink = 0;
for (let round = 0; round < 5; ++round) {
  for (const [name, run] of Object.entries(work)) {
    const start = process.hrtime.bigint();
    run();
    fastest[name] = Math.min(fastest[name], Number(process.hrtime.bigint() - start) / 1e6);
  }
}
const { hand: handMs, decide: decideMs, many: manyMs, instantiate: instantiateMs } = fastest;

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
