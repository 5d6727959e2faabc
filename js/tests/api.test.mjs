// The package's own contract: JavaScript's conventions over the library.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { dist, ninecheck } from './load.mjs';

const {
  InvalidChecksum, InvalidFormat, InvalidLength, ValidationError,
  calcCheckDigit, compact, complete, decide, decideMany, explain, validate,
} = ninecheck;

test('where there is no Buffer, as in a browser, each part decodes its module with atob', () => {
  const parts = ['decide', 'validate', 'generate'].map((part) => pathToFileURL(join(dist, `${part}.js`)).href);
  const script = `globalThis.Buffer = undefined;
    const [{ decide }, { validate }, { generate }] = await Promise.all(${JSON.stringify(parts)}.map((part) => import(part)));
    console.log(decide('123456788'), validate('1234').error.message, generate(1, { kind: 'invalid', seed: 1 })[0]);`;
  const told = execFileSync(process.execPath, ['--input-type=module', '-e', script], { encoding: 'utf8' });
  assert.equal(told, `0 It has 4 characters, and a number has 9. ${ninecheck.generate(1, { kind: 'invalid', seed: 1 })[0]}\n`);
});

test('validate answers the compact number or the error that says why', () => {
  assert.deepEqual(validate(' 123456788  '), { isValid: true, compact: '123456788' });
  const cases = [
    ['12345678', InvalidLength, 'It has 8 characters, and a number has 9.'],
    ['   ', InvalidLength, 'It is empty, or spaces only.'],
    ['12345678é', InvalidLength, 'It has 10 bytes, and a number has 9 characters of one byte each.'],
    ['1234 5678', InvalidFormat, 'It is not integer text: reading stopped at character 5.'],
    ['123456789', InvalidChecksum, 'The check digit is 9 and 8 was expected.'],
    ['905180008', InvalidChecksum, 'The check digit is 8 and 0 or 9 was expected.'],
    ['%10101010', InvalidChecksum, 'The check digit is 0, and no check digit is accepted after the first eight characters.'],
  ];
  for (const [text, kind, message] of cases) {
    const { isValid, error } = validate(text);
    assert.equal(isValid, false);
    assert.ok(error instanceof kind && error instanceof ValidationError && error instanceof Error, text);
    assert.equal(error.message, message);
    assert.equal(error.name, kind.name);
    assert.deepEqual(error.explanation, explain(text));
  }
  assert.ok(new InvalidLength('x') instanceof InvalidFormat);
});

test('calcCheckDigit trims, and says why no digit completes a head', () => {
  assert.equal(calcCheckDigit(' 90518000 '), '9');
  assert.equal(complete(' 90518000 '), '905180009');
  assert.equal(complete('+1234567'), '+12345677');
  assert.throws(() => complete('%1010101'), { name: 'InvalidFormat' });
  assert.throws(() => calcCheckDigit('1234'), { name: 'InvalidLength', message: 'It has 4 characters, and a head has 8.' });
  // Eight characters of three bytes each: the length says bytes.
  assert.throws(() => calcCheckDigit('１２３４５６７８'),
    { name: 'InvalidLength', message: 'It has 24 bytes, and a head has 8 characters of one byte each.' });
  assert.throws(() => calcCheckDigit('%1010101'),
    { name: 'InvalidFormat', message: 'With its check digit it is not integer text: reading stopped at character 9.' });
});

test('a string is read as its UTF-8 bytes', () => {
  // Two bytes each: nine characters are eighteen bytes, and no digits.
  assert.deepEqual(explain('ééééééééé'), { result: 'malformed', code: 2, reason: 'length', length: 18,
    sentence: 'It has 18 bytes, and a number has 9 characters of one byte each.' });
  assert.equal(decide('１２３４５６７８８'), 2);
  assert.equal(compact('  é 1  '), 'é 1');
  assert.equal(compact('\t1 '), '\t1');
  // Long texts grow the memory.
  assert.equal(decide('x'.repeat(1 << 20) + ' '), 2);
  assert.equal(compact(` ${'y'.repeat(3 << 20)} `).length, 3 << 20);
  assert.equal(decide('123456788'), 0);
});

test('compact gives back the string itself, without its spaces at either end', () => {
  // A byte-order mark and lone surrogates are characters the encoder would
  // change: compact keeps them, so decide(compact(x)) answers as decide(x).
  for (const [text, compacted] of [
    [' \uFEFF123456788 ', '\uFEFF123456788'],
    [' \uD800 ', '\uD800'],
    ['\uDFFF12345678\uD800  ', '\uDFFF12345678\uD800'],
    ['\uD83D\uDE00 ', '\uD83D\uDE00'],
    ['    ', ''],
  ]) {
    assert.equal(compact(text), compacted, JSON.stringify(text));
    assert.equal(decide(compact(text)), decide(text), JSON.stringify(text));
  }
});

test('decideMany grows the memory a few times, not a page at a time', () => {
  // Each growth replaces the memory's buffer, which costs a full collection
  // of the JavaScript heap: growing it page by page made large arrays take
  // minutes.
  const grow = WebAssembly.Memory.prototype.grow;
  let grown = 0;
  WebAssembly.Memory.prototype.grow = function counted(pages) {
    grown += 1;
    return grow.call(this, pages);
  };
  try {
    const numbers = Array.from({ length: 1 << 21 }, (_, index) => (index % 2 ? '123456788' : '123456789'));
    const codes = decideMany(numbers);
    assert.equal(codes.length, numbers.length);
    assert.deepEqual([codes[0], codes[1], codes.at(-2), codes.at(-1)], [1, 0, 1, 0]);
  } finally {
    WebAssembly.Memory.prototype.grow = grow;
  }
  assert.ok(grown <= 12, `the memory grew ${grown} times`);
});

test('the memory grows by only what is needed where doubling is refused', () => {
  // As near the 4 GiB of wasm32: a growth past a limit fails, so one that
  // would double the memory must give way to one that only makes room.
  const grow = WebAssembly.Memory.prototype.grow;
  let size = 0; // the memory's bytes after its last growth
  let limited = false; // refuse to grow to more than 1.5 times the memory
  let refused = 0;
  WebAssembly.Memory.prototype.grow = function capped(pages) {
    const before = this.buffer.byteLength;
    if (limited && before + pages * 65536 > before * 1.5) {
      refused += 1;
      throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
    }
    const grown = grow.call(this, pages);
    size = this.buffer.byteLength;
    return grown;
  };
  try {
    for (let length = 1 << 20; size === 0; length *= 2) decide('7'.repeat(length));
    limited = true;
    // Three bytes a character are made room for: 1.25 times the memory.
    const long = '7'.repeat(Math.ceil((size * 1.25) / 3));
    assert.deepEqual(Array.from(decideMany([long, '123456788'])), [2, 0]);
    assert.equal(decide(long + ' '), 2);
    // Where even that room would pass the limit, the RangeError is the
    // caller's, and the memory answers as before.
    assert.throws(() => decide('7'.repeat(Math.ceil((size * 2) / 3))), RangeError);
    assert.equal(decide('123456788'), 0);
  } finally {
    WebAssembly.Memory.prototype.grow = grow;
  }
  assert.equal(refused, 2);
});

test('decideMany takes any iterable of strings', () => {
  function* numbers() { yield '123456788'; yield 'é123456788'; yield ''; }
  assert.deepEqual(Array.from(decideMany(numbers())), [0, 2, 2]);
  assert.deepEqual(Array.from(decideMany(new Set(['123456789']))), [1]);
  assert.equal(decideMany([]).length, 0);
  assert.ok(decideMany(['1']) instanceof Int8Array);
});

test('a Uint8Array is read as the bytes it holds, and compacts into a Uint8Array of its own', () => {
  // A view into a larger buffer, whose bytes around it are no part of it.
  const around = Buffer.from('99 123456788 99');
  const view = new Uint8Array(around.buffer, around.byteOffset + 2, 11);
  assert.equal(decide(view), 0);
  assert.deepEqual(validate(view), { isValid: true, compact: '123456788' });
  assert.equal(complete(view.subarray(0, 9)), '123456788');
  const compacted = compact(view);
  assert.ok(compacted instanceof Uint8Array && !(compacted instanceof Buffer));
  assert.deepEqual(Array.from(compacted), Array.from(Buffer.from('123456788')));
  view.fill(0x20);
  assert.deepEqual(Array.from(compacted), Array.from(Buffer.from('123456788')), 'a copy, not a view');
  assert.deepEqual(compact(new Uint8Array([0x20, 0xff, 0x20])), new Uint8Array([0xff]));
  // Of a Buffer too, whose own slice would share its memory.
  const buffer = Buffer.from(' 12 ');
  const ofBuffer = compact(buffer);
  buffer.fill(0x20);
  assert.ok(!(ofBuffer instanceof Buffer));
  assert.deepEqual(ofBuffer, new Uint8Array([0x31, 0x32]));
  // A Buffer is one, and the texts of decideMany may be of both kinds.
  assert.deepEqual(Array.from(decideMany([Buffer.from('123456788'), '123456789', new Uint8Array(0)])), [0, 1, 2]);
});

test('anything but a string or a Uint8Array is a TypeError that says what it was given', () => {
  for (const [wrong, what] of [[123456788, 'number'], [null, 'null'], [undefined, 'undefined'], [{}, 'Object'], [['123456788'], 'Array'],
    [new Uint16Array(9), 'Uint16Array'], [new ArrayBuffer(9), 'ArrayBuffer'], [Object.create(null), 'object'],
    [Object.create({ constructor: {} }), 'object'], [Object.create(Object.create(null)), 'object'], [() => 0, 'function']]) {
    for (const call of [decide, explain, validate, compact]) {
      assert.throws(() => call(wrong), { name: 'TypeError', message: `ninecheck: the number must be a string or a Uint8Array, not ${what}` });
    }
    assert.throws(() => calcCheckDigit(wrong), { name: 'TypeError', message: `ninecheck: the head must be a string or a Uint8Array, not ${what}` });
    assert.throws(() => decideMany(['123456788', wrong]),
      { name: 'TypeError', message: `ninecheck: each number must be a string or a Uint8Array, not ${what}` });
  }
  for (const wrong of ['123456788', 5, null, undefined]) {
    assert.throws(() => decideMany(wrong), { name: 'TypeError', message: 'ninecheck: decideMany takes an iterable of strings or Uint8Arrays' });
  }
});

test('decideMany makes room for the length and code of each text, even an empty one', () => {
  // In a process of its own, whose memory no other call has grown.
  const script = `const { decideMany } = await import(${JSON.stringify(pathToFileURL(join(dist, 'decide.js')).href)});
    const codes = decideMany(new Array(1 << 20).fill(''));
    console.log(codes.length, codes.every((code) => code === 2));`;
  const told = execFileSync(process.execPath, ['--input-type=module', '-e', script], { encoding: 'utf8' });
  assert.equal(told, `${1 << 20} true\n`);
});

test('generate makes many in pieces, and refuses what it cannot make', () => {
  // More than one piece at a time, each number as it is made alone.
  const many = ninecheck.generate(70000, { kind: 'invalid', seed: 9 });
  assert.equal(many.length, 70000);
  assert.deepEqual(ninecheck.generate(1, { kind: 'invalid', seed: 9 }), many.slice(0, 1));
  assert.ok(Array.from(ninecheck.decideMany(many)).every((code) => code === 1));
  assert.deepEqual(ninecheck.generate(0), []);
  assert.deepEqual(ninecheck.generate(2), ninecheck.generate(2, { kind: 'valid', seed: 0 }));
  // A seed's 64 bits: the largest as checkdigit-batch --seed=18446744073709551615 gives it.
  assert.deepEqual(ninecheck.generate(1, { seed: 2n ** 64n - 1n }), ['040152891']);
  // Refused at once, before any number is made: more than an array holds,
  // a seed that a number cannot hold exactly.
  for (const [count, options, message] of [
    [1e10, {}, 'ninecheck: generate cannot return 10000000000 numbers: an array holds at most 2^32 - 1'],
    [2 ** 32, {}, 'ninecheck: generate cannot return 4294967296 numbers: an array holds at most 2^32 - 1'],
    [2, { seed: 2 ** 53 }, 'ninecheck: seed 9007199254740992 is above 2^53 - 1, where a number may not be the one written: give it as a bigint'],
    [2, { kind: 'bogus' }, "ninecheck: kind must be 'valid', 'invalid', 'malformed', not 'bogus'"],
  ]) {
    assert.throws(() => ninecheck.generate(count, options), { name: 'RangeError', message });
  }
  assert.deepEqual(ninecheck.generate(1, { seed: 2 ** 53 - 1 }), ninecheck.generate(1, { seed: 2n ** 53n - 1n }));
  for (const [count, options, message] of [
    [-1, {}, 'ninecheck: count must be a whole number, 0 or more, not -1'],
    // Past 2^53 - 1 but not a seed at all, below 0 or from 2^64.
    [1, { seed: -(2 ** 60) }, 'ninecheck: seed must be a whole number from 0 to 2^64 - 1, not -1152921504606847000'],
    [1, { seed: 2 ** 64 }, 'ninecheck: seed must be a whole number from 0 to 2^64 - 1, not 18446744073709552000'],
  ]) {
    assert.throws(() => ninecheck.generate(count, options), { name: 'RangeError', message });
  }
  for (const [count, options] of [[-1], [1.5], [2 ** 53], [1, { kind: 'Valid' }],
    [1, { seed: -1 }], [1, { seed: 2n ** 64n }], [1, { seed: 2 ** 64 }], [1, { seed: 0.5 }], [1, { seed: '1' }]]) {
    assert.throws(() => ninecheck.generate(count, options), RangeError, String([count, JSON.stringify(options, (key, value) => typeof value === "bigint" ? String(value) : value)]));
  }
});
