// The README's examples, as written: each line of its js blocks that ends in
// a `// ` comment must give what the comment shows, as util.inspect shows it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { inspect } from 'node:util';

import { ninecheck } from './load.mjs';

const readme = readFileSync(new URL('../README.md', import.meta.url), 'utf8');
const examples = [];
for (const [, block] of readme.matchAll(/^```js\n([\s\S]*?)^```$/gm)) {
  for (const line of block.split('\n')) {
    const example = /^(?<expression>[^/].*?);\s+\/\/ (?<shown>.*)$/.exec(line);
    if (example) examples.push(example.groups);
  }
}

test('the README has examples', () => {
  assert.ok(examples.length >= 10);
});

test('every example of the README gives what its comment shows', () => {
  const names = Object.keys(ninecheck);
  for (const { expression, shown } of examples) {
    // eslint-disable-next-line no-new-func
    const value = new Function(...names, `return (${expression});`)(...names.map((name) => ninecheck[name]));
    assert.equal(inspect(value, { breakLength: Infinity }), shown, expression);
  }
});
