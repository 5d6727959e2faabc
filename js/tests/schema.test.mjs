// The number as the libraries that declare fields take it: the Standard
// Schema through a consumer that takes any, zod and valibot through their
// documented refinements, and ajv compiling a JSON Schema with the format,
// each held to the shared case table: the same answer and the same sentence
// as validate().
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';
import Ajv from 'ajv';
import addFormats from 'ajv-formats';
import * as v from 'valibot';
import { z } from 'zod';

import { forms } from './load.mjs';

const strict = new TextDecoder('utf-8', { fatal: true });
const cases = [];
for (const line of execFileSync(process.env.CHECKDIGIT_CASES, { encoding: 'latin1' }).split('\n')) {
  const [kind, hex, , , sentence] = line.split(' ');
  if (kind !== 'number') continue;
  try {
    cases.push({ text: strict.decode(Buffer.from(hex, 'hex')), sentence: Buffer.from(sentence, 'hex').toString('latin1') });
  } catch {
    // bytes that are no UTF-8 have no string to stand for them
  }
}

// What a library that takes any Standard Schema does with one: the value,
// or the messages of its issues.
function parse(schema, value) {
  const result = schema['~standard'].validate(value);
  assert.ok(!(result instanceof Promise), 'it answers at once');
  return result.issues ? { messages: result.issues.map(({ message }) => message) } : { value: result.value };
}

for (const [how, ninecheck] of forms) {
  const { numberSchema, ajvFormat, FORMAT, validate } = ninecheck;
  // What each library is expected to give for a text: the compact number,
  // or the one sentence of why it is not one.
  const expected = (text) => {
    const validated = validate(text);
    return validated.isValid ? { value: validated.compact } : { messages: [validated.error.message] };
  };

  test(`${how}: the Standard Schema gives the compact number or the library's sentence`, () => {
    assert.equal(numberSchema['~standard'].version, 1);
    assert.equal(numberSchema['~standard'].vendor, 'ninecheck');
    assert.ok(cases.length > 30);
    for (const { text, sentence } of cases) {
      const parsed = parse(numberSchema, text);
      assert.deepEqual(parsed, expected(text), JSON.stringify(text));
      if (parsed.messages) assert.deepEqual(parsed.messages, [sentence], JSON.stringify(text));
    }
    for (const [value, type] of [[123456788, 'number'], [null, 'null'], [undefined, 'undefined'], [['123456788'], 'Array'],
      [new Uint8Array(9), 'Uint8Array']]) {
      assert.deepEqual(parse(numberSchema, value), { messages: [`ninecheck: the number must be a string, not ${type}`] });
    }
  });

  test(`${how}: zod and valibot, through their refinements, give the same`, () => {
    const zodNumber = z.string().transform((text, context) => {
      const validated = validate(text);
      if (validated.isValid) return validated.compact;
      context.issues.push({ code: 'custom', message: validated.error.message, input: text });
      return z.NEVER;
    });
    const valibotNumber = v.pipe(v.string(), v.rawTransform(({ dataset, addIssue, NEVER }) => {
      const validated = validate(dataset.value);
      if (validated.isValid) return validated.compact;
      addIssue({ message: validated.error.message });
      return NEVER;
    }));
    const form = z.object({ member: zodNumber });
    for (const { text } of cases) {
      // Each is a Standard Schema itself, which the same consumer takes.
      assert.deepEqual(parse(zodNumber, text), expected(text), JSON.stringify(text));
      assert.deepEqual(parse(valibotNumber, text), expected(text), JSON.stringify(text));
      const parsed = form.safeParse({ member: text });
      assert.equal(parsed.success, expected(text).value !== undefined);
      if (!parsed.success) assert.deepEqual(parsed.error.issues[0].path, ['member']);
    }
  });

  test(`${how}: ajv checks the format by the rule, beside ajv-formats' own`, () => {
    const ajv = new Ajv({ allErrors: true });
    addFormats(ajv);
    ajv.addFormat(FORMAT, ajvFormat);
    const check = ajv.compile({
      type: 'object',
      properties: { number: { type: 'string', format: 'ninecheck' }, email: { type: 'string', format: 'email' } },
    });
    for (const { text } of cases) {
      assert.equal(check({ number: text, email: 'a@example.org' }), expected(text).value !== undefined, JSON.stringify(text));
    }
    assert.equal(check({ number: '123456789' }), false);
    assert.deepEqual(check.errors.map(({ instancePath, keyword, params }) => [instancePath, keyword, params.format]),
      [['/number', 'format', 'ninecheck']]);
    assert.equal(check({ number: 123456788 }), false, 'a JSON number is no string');
    // The format is of strings alone: another type is left to `type` to refuse.
    assert.equal(ajv.validate({ format: 'ninecheck' }, 123456789), true);
  });
}
