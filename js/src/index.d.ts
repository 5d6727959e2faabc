// ninecheck: check digits of nine-digit numbers, as the checkdigit program
// decides them. Every string is read as its UTF-8 bytes.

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
export function decide(text: string): Code;
/** Whether the text is a well-formed number whose check digit is accepted. */
export function isValid(text: string): boolean;
/** The text without its leading and trailing spaces. */
export function compact(text: string): string;
/** Why the text is valid, invalid or malformed. */
export function explain(text: string): Explanation;
/** The valid number in its compact form, or why the text is not one: the
 * result narrows on `isValid`. */
export function validate(text: string):
  | { isValid: true; compact: string; error?: undefined }
  | { isValid: false; error: ValidationError; compact?: undefined };
/** The digit that completes a head of eight characters; throws when none does. */
export function calcCheckDigit(head: string): string;
/** `decide` of every string. */
export function decideMany(texts: Iterable<string>): Int8Array;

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
