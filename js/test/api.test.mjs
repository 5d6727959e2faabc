// The package's own contract: JavaScript's conventions over the library.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ninecheck } from './load.mjs';

const {
  InvalidChecksum, InvalidFormat, InvalidLength, ValidationError,
  calcCheckDigit, compact, decide, decideMany, explain, validate,
} = ninecheck;

test('validate answers the compact number or the error that says why', () => {
  assert.deepEqual(validate(' 123456788  '), { isValid: true, compact: '123456788' });
  const cases = [
    ['12345678', InvalidLength, 'expected 9 characters, found 8'],
    ['   ', InvalidLength, 'expected 9 characters, found 0'],
    ['1234 5678', InvalidFormat, 'not integer text: reading stopped at character 5'],
    ['123456789', InvalidChecksum, 'the check digit is 9, expected 8'],
    ['905180008', InvalidChecksum, 'the check digit is 8, expected 0 or 9'],
    ['%10101010', InvalidChecksum, 'the check digit is 0, and no check digit is accepted after the first eight characters'],
  ];
  for (const [text, kind, message] of cases) {
    const { isValid, error } = validate(text);
    assert.equal(isValid, false);
    assert.ok(error instanceof kind && error instanceof ValidationError && error instanceof Error, text);
    assert.equal(error.message, message);
    assert.equal(error.name, kind.name);
  }
  assert.ok(new InvalidLength('x') instanceof InvalidFormat);
});

test('calcCheckDigit trims, and says why no digit completes a head', () => {
  assert.equal(calcCheckDigit(' 90518000 '), '9');
  assert.throws(() => calcCheckDigit('1234'), { name: 'InvalidLength', message: 'a head has 8 characters, found 4' });
  assert.throws(() => calcCheckDigit('%1010101'), { name: 'InvalidFormat', message: /from character 9$/ });
});

test('a string is read as its UTF-8 bytes', () => {
  // Two bytes each: nine characters are eighteen bytes, and no digits.
  assert.deepEqual(explain('ééééééééé'), { result: 'malformed', code: 2, reason: 'length', length: 18 });
  assert.equal(decide('１２３４５６７８８'), 2);
  assert.equal(compact('  é 1  '), 'é 1');
  assert.equal(compact('\t1 '), '\t1');
  // Long texts grow the memory.
  assert.equal(decide('x'.repeat(1 << 20) + ' '), 2);
  assert.equal(compact(` ${'y'.repeat(3 << 20)} `).length, 3 << 20);
  assert.equal(decide('123456788'), 0);
});

test('decideMany takes any iterable of strings', () => {
  function* numbers() { yield '123456788'; yield 'é123456788'; yield ''; }
  assert.deepEqual(Array.from(decideMany(numbers())), [0, 2, 2]);
  assert.deepEqual(Array.from(decideMany(new Set(['123456789']))), [1]);
  assert.equal(decideMany([]).length, 0);
  assert.ok(decideMany(['1']) instanceof Int8Array);
});

test('anything but a string is a TypeError', () => {
  for (const wrong of [123456788, null, undefined, {}, ['123456788']]) {
    for (const call of [decide, explain, validate, compact, calcCheckDigit]) {
      assert.throws(() => call(wrong), TypeError);
    }
  }
  assert.throws(() => decideMany('123456788'), TypeError);
  assert.throws(() => decideMany(['123456788', 5]), TypeError);
  assert.throws(() => decideMany(5), TypeError);
});
