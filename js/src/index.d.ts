// ninecheck: check digits of nine-digit numbers, as the checkdigit program
// decides them. Every string is read as its UTF-8 bytes, and a Uint8Array
// (a Buffer among them) as the bytes it holds.

/** A text to decide: a string, or the bytes of one. */
export type Text = string | Uint8Array;

/** 0 valid, 1 wrong check digit, 2 malformed. */
export type Code = 0 | 1 | 2;

/** What `checkdigit-batch --json` says of a text, the library's own JSON
 * object: it narrows on `code`, on `result` and, for a malformed text, on
 * `reason`; `sentence` is what a person is told of it. */
export type Explanation =
  | { result: 'valid'; code: 0; expected: number[]; sentence: string }
  | { result: 'invalid'; code: 1; expected: number[]; sentence: string }
  | { result: 'malformed'; code: 2; reason: 'empty'; sentence: string }
  | { result: 'malformed'; code: 2; reason: 'length'; length: number; sentence: string }
  | { result: 'malformed'; code: 2; reason: 'not-integer-text'; position: number; sentence: string };

/** What `checkdigit TEXT` answers. */
export function decide(text: Text): Code;
/** Whether the text is a well-formed number whose check digit is accepted. */
export function isValid(text: Text): boolean;
/** The text without its leading and trailing spaces: of a Uint8Array, a
 * new Uint8Array of its bytes between them. */
export function compact(text: string): string;
export function compact(text: Uint8Array): Uint8Array;
/** Why the text is valid, invalid or malformed. */
export function explain(text: Text): Explanation;
/** The valid number in its compact form, or why the text is not one: the
 * result narrows on `isValid`, and its error always has its explanation. */
export function validate(text: Text):
  | { isValid: true; compact: string; error?: undefined }
  | { isValid: false; error: ValidationError & { readonly explanation: Explanation }; compact?: undefined };
/** The digit that completes a head of eight characters; throws when none does. */
export function calcCheckDigit(head: Text): string;
/** The head, trimmed, followed by the digit that completes it; throws when none does. */
export function complete(head: Text): string;
/** `decide` of every text. */
export function decideMany(texts: Iterable<Text>): Int8Array;

/** The kinds of test numbers: what `decide` answers for each. */
export type Kind = 'valid' | 'invalid' | 'malformed';
/** `count` numbers to test with (at most 2^32 - 1, what an array holds),
 * made by the rule itself: numbers 0 to count - 1 of the sequence `seed` (0
 * to 2^64 - 1; a number only up to 2^53 - 1, past which it is not exact) of
 * the kind, the same as every other binding makes. */
export function generate(count: number, options?: { kind?: Kind; seed?: number | bigint }): string[];

/**
 * The number is not valid; the message is the library's sentence of why, and
 * `explanation` what `explain` says of the number (undefined for a head).
 */
export class ValidationError extends Error {
  readonly explanation?: Explanation;
  constructor(message: string, explanation?: Explanation);
}
export class InvalidFormat extends ValidationError {}
export class InvalidLength extends InvalidFormat {}
export class InvalidChecksum extends ValidationError {}

/**
 * The Standard Schema interface, version 1, carried here so that the
 * package needs no other to be typed as one.
 */
export interface StandardSchemaV1<Input = unknown, Output = Input> {
  readonly '~standard': StandardSchemaV1.Props<Input, Output>;
}
export declare namespace StandardSchemaV1 {
  interface Props<Input = unknown, Output = Input> {
    readonly version: 1;
    readonly vendor: string;
    readonly validate: (value: unknown) => Result<Output> | Promise<Result<Output>>;
    readonly types?: Types<Input, Output> | undefined;
  }
  type Result<Output> = SuccessResult<Output> | FailureResult;
  interface SuccessResult<Output> {
    readonly value: Output;
    readonly issues?: undefined;
  }
  interface FailureResult {
    readonly issues: ReadonlyArray<Issue>;
  }
  interface Issue {
    readonly message: string;
    readonly path?: ReadonlyArray<PropertyKey | PathSegment> | undefined;
  }
  interface PathSegment {
    readonly key: PropertyKey;
  }
  interface Types<Input = unknown, Output = Input> {
    readonly input: Input;
    readonly output: Output;
  }
  type InferInput<Schema extends StandardSchemaV1> = NonNullable<Schema['~standard']['types']>['input'];
  type InferOutput<Schema extends StandardSchemaV1> = NonNullable<Schema['~standard']['types']>['output'];
}

/**
 * A number as a Standard Schema: a valid number gives its compact form as
 * the value, anything else one issue whose message is the library's sentence.
 * It answers at once, never with a promise.
 */
export const numberSchema: { readonly '~standard': NumberSchemaProps };
/** The schema's properties: a Standard Schema's, with a `validate` that never gives a promise. */
export interface NumberSchemaProps extends StandardSchemaV1.Props<string, string> {
  readonly validate: (value: unknown) => StandardSchemaV1.Result<string>;
}

/** The name of the JSON Schema format `ajvFormat` checks: 'ninecheck'. */
export const FORMAT: 'ninecheck';
/** The format for ajv's `addFormat`: a string that is a valid number. */
export const ajvFormat: { readonly type: 'string'; readonly validate: (value: string) => boolean };
