// The shared case table, written by the C++ library: every code, every
// explanation and every sentence must be the library's, of each case's
// bytes as a Uint8Array and, where they are UTF-8, as a string.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { forms } from './load.mjs';

const strict = new TextDecoder('utf-8', { fatal: true });
const numbers = [];
const heads = [];
let notUtf8 = 0;
// The library's test numbers: for each kind and seed, numbers 0, 1, ...
const generated = new Map();
for (const line of execFileSync(process.env.CHECKDIGIT_CASES, { encoding: 'latin1' }).split('\n')) {
  if (line === '') continue;
  if (line.startsWith('generated ')) {
    const [, kind, seed, , hex] = line.split(' ');
    const key = `${kind} ${seed}`;
    if (!generated.has(key)) generated.set(key, { kind, seed: BigInt(seed), numbers: [] });
    generated.get(key).numbers.push(Buffer.from(hex, 'hex').toString('latin1'));
    continue;
  }
  const [kind, hex, ...answer] = line.split(' ');
  const bytes = new Uint8Array(Buffer.from(hex, 'hex'));
  let text;
  try {
    text = strict.decode(bytes);
  } catch {
    notUtf8 += 1; // bytes that are no UTF-8 have no string to stand for them
  }
  // Each case once as its bytes, and again as its string where it has one.
  for (const form of text === undefined ? [bytes] : [bytes, text]) {
    if (kind === 'number') {
      numbers.push({ text: form, code: Number(answer[0]), explanation: JSON.parse(Buffer.from(answer[1], 'hex').toString('latin1')),
        sentence: Buffer.from(answer[2], 'hex').toString('latin1') });
    } else {
      heads.push({ text: form, digit: answer[0] === '-' ? null : answer[0],
        sentence: Buffer.from(answer[1], 'hex').toString('latin1') });
    }
  }
}
// What the program trims of a case: its spaces, at either end.
const trimmed = (text) => (typeof text === 'string' ? text : Buffer.from(text).toString('latin1'))
  .replace(/^ +| +$/g, '');
const shown = (text) => (typeof text === 'string' ? JSON.stringify(text) : `bytes ${Buffer.from(text).toString('hex')}`);

test('the table was read, bytes that are no UTF-8 among it', () => {
  assert.ok(numbers.length >= 30 && heads.length >= 10);
  assert.ok(notUtf8 > 0);
  assert.deepEqual([...generated.values()].map(({ kind }) => kind).sort(), ['invalid', 'malformed', 'valid']);
});

for (const [how, ninecheck] of forms) {
  test(`${how}: every number is decided and explained as the library does`, () => {
    for (const { text, code, explanation } of numbers) {
      assert.equal(ninecheck.decide(text), code, shown(text));
      assert.equal(ninecheck.isValid(text), code === 0, shown(text));
      assert.deepEqual(ninecheck.explain(text), explanation, shown(text));
    }
    assert.deepEqual(Array.from(ninecheck.decideMany(numbers.map(({ text }) => text))),
      numbers.map(({ code }) => code));
  });

  test(`${how}: every number that is not valid is refused with the library's sentence`, () => {
    for (const { text, code, explanation, sentence } of numbers) {
      const { isValid, error } = ninecheck.validate(text);
      assert.equal(isValid, code === 0, shown(text));
      if (!isValid) {
        assert.equal(error.message, sentence, shown(text));
        assert.deepEqual(error.explanation, explanation, shown(text));
      }
    }
  });

  test(`${how}: every head is completed as the library does, or refused with its sentence`, () => {
    for (const { text, digit, sentence } of heads) {
      if (digit === null) {
        for (const call of [ninecheck.calcCheckDigit, ninecheck.complete]) {
          assert.throws(() => call(text), (error) => error instanceof ninecheck.ValidationError &&
            error.message === sentence, shown(text));
        }
      } else {
        assert.equal(ninecheck.calcCheckDigit(text), digit, shown(text));
        assert.equal(ninecheck.complete(text), trimmed(text) + digit, shown(text));
      }
    }
  });
}

for (const [how, ninecheck] of forms) {
  test(`${how}: generate makes exactly the library's test numbers, each of its kind`, () => {
    for (const { kind, seed, numbers: expected } of generated.values()) {
      const made = ninecheck.generate(expected.length, { kind, seed });
      assert.deepEqual(made, expected, kind);
      assert.deepEqual(ninecheck.generate(expected.length, { kind, seed: Number(seed) }), expected, kind);
      const code = { valid: 0, invalid: 1, malformed: 2 }[kind];
      assert.ok(Array.from(ninecheck.decideMany(made)).every((decided) => decided === code), kind);
    }
  });
}
