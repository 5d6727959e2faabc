// What a TypeScript user may rely on: every line here compiles under
// --strict, but those marked @ts-expect-error, which must not.
import { calcCheckDigit, compact, complete, decide, decideMany, explain, generate, validate, ValidationError } from 'ninecheck';
import type { Code, Explanation, Kind } from 'ninecheck';
import { ajvFormat, FORMAT, numberSchema } from 'ninecheck';
import type { StandardSchemaV1 } from 'ninecheck';
import type { StandardSchemaV1 as PublishedSchema } from '@standard-schema/spec';

// The schema is a Standard Schema as @standard-schema/spec types one, whose
// output is a string, and it answers at once.
const taken: PublishedSchema<string, string> = numberSchema;
const output: StandardSchemaV1.InferOutput<typeof numberSchema> = 'a string';
const publishedOutput: PublishedSchema.InferOutput<typeof numberSchema> = 'a string';
// @ts-expect-error its output is a string
const notANumber: StandardSchemaV1.InferOutput<typeof numberSchema> = 123456788;
const parsed = numberSchema['~standard'].validate(123456788);
if (parsed.issues) {
  const message: string = parsed.issues[0].message;
} else {
  const value: string = parsed.value;
}
const format: 'ninecheck' = FORMAT;
const valid: boolean = ajvFormat.validate('123456788');

const code: Code = decide('123456788');
const codes: Int8Array = decideMany(['123456788']);
const digit: string = calcCheckDigit('12345678');
const completed: string = complete('12345678');
// Bytes are texts too; compact keeps the kind it is given.
const fromBytes: Code = decide(new Uint8Array(9));
const mixed: Int8Array = decideMany([new TextEncoder().encode('123456788'), '123456789']);
const trimmedText: string = compact(' 1 ');
const trimmedBytes: Uint8Array = compact(new Uint8Array(3));
// @ts-expect-error the compact form of bytes is bytes
const notAString: string = compact(new Uint8Array(3));

// An explanation narrows on its code, its result and its reason, and
// always has its sentence.
const explanation: Explanation = explain('123456789');
const told: string = explanation.sentence;
if (explanation.code === 0) {
  const result: 'valid' = explanation.result;
  const expected: number[] = explanation.expected;
}
if (explanation.result === 'invalid') {
  const invalid: 1 = explanation.code;
}
if (explanation.code === 2) {
  // @ts-expect-error a malformed text has no accepted check digits
  explanation.expected;
  if (explanation.reason === 'length') {
    const length: number = explanation.length;
  }
  if (explanation.reason === 'not-integer-text') {
    const position: number = explanation.position;
    // @ts-expect-error only a length reason has a length
    explanation.length;
  }
}
if (explanation.code === 1) {
  // @ts-expect-error a code of 1 is never valid
  const valid: 'valid' = explanation.result;
}

// validate narrows on isValid.
const checked = validate(' 123456788 ');
if (checked.isValid) {
  const compact: string = checked.compact;
} else {
  const error: ValidationError = checked.error;
  const why: string = error.message;
  const explained: Explanation | undefined = error.explanation;
  // @ts-expect-error a ValidationError's explanation may be undefined (a head's has none)
  const surely: Explanation = error.explanation;
  // but the error of validate always has its explanation.
  const fromValidate: Code = checked.error.explanation.code;
  // @ts-expect-error an invalid number has no compact form
  const compact: string = checked.compact;
}

// @ts-expect-error a number is a string or its bytes
decide(123456788);
// @ts-expect-error codes are 0, 1 and 2
const five: Code = 5;

export { code, codes, completed, digit, fromBytes, mixed, notAString, told, trimmedBytes, trimmedText };

// Test numbers: a kind of the three, a seed of a number or a bigint.
const kind: Kind = 'malformed';
const made: string[] = generate(10, { kind, seed: 2n ** 64n - 1n });
generate(10, { seed: 7 });
generate(10);
// @ts-expect-error a kind is one of the three names
generate(10, { kind: 'empty' });
// @ts-expect-error a seed is a number or a bigint
generate(10, { seed: '7' });
