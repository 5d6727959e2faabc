// The README's examples, as written: each js block runs as one body of
// code, its imports given as names, and each line of it that ends in a `// `
// comment must give what the comment shows, as util.inspect shows it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { inspect } from 'node:util';
import Ajv from 'ajv';
import * as v from 'valibot';
import { z } from 'zod';

import { ninecheck } from './load.mjs';

const readme = readFileSync(new URL('../README.md', import.meta.url), 'utf8');
const EXAMPLE = /^(?<expression>[^/ ].*?);\s+\/\/ (?<shown>.*)$/;
const blocks = [...readme.matchAll(/^```js\n([\s\S]*?)^```$/gm)].map(([, block]) => block.split('\n'));

test('the README has examples', () => {
  assert.ok(blocks.flat().filter((line) => EXAMPLE.test(line)).length >= 20);
});

test('every example of the README gives what its comment shows', () => {
  const given = { ...ninecheck, Ajv, v, z };
  for (const lines of blocks) {
    const examples = [];
    const body = lines.filter((line) => !line.startsWith('import ')).map((line) => {
      const example = EXAMPLE.exec(line);
      if (!example) return line;
      examples.push(example.groups);
      return `shown.push(inspect(${example.groups.expression}, { breakLength: Infinity }));`;
    }).join('\n');
    const shown = [];
    new Function(...Object.keys(given), 'inspect', 'shown', body)(...Object.values(given), inspect, shown);
    examples.forEach(({ expression, shown: expected }, index) => assert.equal(shown[index], expected, expression));
  }
});
