// Validating: the compact form of a number, what can be said of it, the
// error that says why it is not valid, the digit that completes a head, and
// a number as a Standard Schema, which validates.
import { TEXT_CAPACITY, ascii, connect, kindOf, names, put } from './heap.js';
import { COMPLETION, NUMBER_LENGTH, VALID, VALIDATION } from './layout.js';

const heap = connect('@NINECHECK_WASM_BASE64@');
const { wasm, structAt, sizeAt, writtenAt, textAt } = heap;
// The memory as the structs and size_t a call wrote are read, after the
// text is put (which may grow the memory).
const view = () => new DataView(heap.bytes.buffer);

const REASONS = names(heap, wasm.checkdigit_reason_name);
const [, EMPTY, LENGTH, NOT_INTEGER_TEXT] = REASONS;

// The text cut to its compact form, where the library found it in the
// `written` bytes the text was put as. What is trimmed is spaces, one byte
// and one UTF-16 unit each; so a string is cut where its bytes are, and
// nothing else is decoded. Bytes are copied into a Uint8Array of their own
// (a Buffer's slice would be a view of the caller's memory).
function cut(text, written, start, length) {
  const end = text.length - (written - start - length);
  return typeof text === 'string' ? text.slice(start, end) : new Uint8Array(text.subarray(start, end));
}

/**
 * The text without its leading and trailing spaces, as the program trims:
 * the string itself, every other character kept as it is; of a Uint8Array,
 * a new Uint8Array of its bytes between them.
 */
export function compact(text) {
  // Written first: writing may grow the memory, and so replace its buffer.
  const written = put(heap, text);
  const length = wasm.checkdigit_compact(textAt, written, sizeAt);
  return cut(text, written, view().getUint32(sizeAt, true), length);
}

/**
 * What can be said of the text, the library's own JSON object, as
 * `checkdigit-batch --json` says it: `result` and `code`; for a well-formed
 * number `expected`, the check digits its first eight characters are
 * accepted with; for a malformed text `reason`: "empty", "length" with
 * `length`, or "not-integer-text" with `position`; last `sentence`, what a
 * person is told of it.
 */
export function explain(text) {
  const length = wasm.checkdigit_explain_json(textAt, put(heap, text), writtenAt, TEXT_CAPACITY);
  return JSON.parse(ascii(heap, writtenAt, length));
}

/**
 * The number is not valid; the subclass says why. The message is the
 * library's sentence of why, and `explanation` what `explain` says of the
 * number (undefined for a head that no digit completes).
 */
export class ValidationError extends Error {
  constructor(message, explanation) {
    super(message);
    this.name = new.target.name;
    this.explanation = explanation;
  }
}
/** The number is not integer text of nine characters. */
export class InvalidFormat extends ValidationError {}
/** The number, trimmed of spaces, is not nine characters long. */
export class InvalidLength extends InvalidFormat {}
/** The number is well formed but its check digit is not accepted. */
export class InvalidChecksum extends ValidationError {}

// The error of each reason a number is malformed.
const ERROR_OF_REASON = { [EMPTY]: InvalidLength, [LENGTH]: InvalidLength, [NOT_INTEGER_TEXT]: InvalidFormat };

/**
 * `{ isValid: true, compact }` for a valid number, else
 * `{ isValid: false, error }` with an `InvalidLength`, `InvalidFormat` or
 * `InvalidChecksum` that says why.
 */
export function validate(text) {
  // One call says all: the result, where the compact form is, and the
  // explanation with its sentence.
  const written = put(heap, text);
  const struct = view();
  // equivalent mutants: a size in the other byte order is more room than the struct needs, which
  // the library takes as room enough.
  struct.setUint32(structAt, VALIDATION.size, true);
  wasm.checkdigit_validate(textAt, written, structAt);
  // equivalent mutants: a result of 0 is 0 in either byte order, and another is not.
  if (struct.getInt32(structAt + VALIDATION.result, true) === VALID) {
    // A valid number is nine ASCII digits, where it starts in the text put.
    const start = Number(struct.getBigUint64(structAt + VALIDATION.start, true));
    return { isValid: true, compact: ascii(heap, textAt + start, NUMBER_LENGTH) };
  }
  const explanation = JSON.parse(ascii(heap, structAt + VALIDATION.json,
    Number(struct.getBigUint64(structAt + VALIDATION.jsonLength, true))));
  const Kind = ERROR_OF_REASON[REASONS[struct.getInt32(structAt + VALIDATION.reason, true)]] ?? InvalidChecksum;
  return { isValid: false, error: new Kind(explanation.sentence, explanation) };
}

// The completion of a head: the struct's view once it holds a digit, or the
// error that says why none completes it.
function completion(head) {
  const written = put(heap, head, 'the head');
  const struct = view();
  // equivalent mutants: as validate's size.
  struct.setUint32(structAt, COMPLETION.size, true);
  wasm.checkdigit_complete(textAt, written, structAt);
  // equivalent mutants: a digit of 0 to 9 is not below 0 in either byte order, and -1 is.
  if (struct.getInt32(structAt + COMPLETION.digit, true) >= 0) {
    return struct;
  }
  const Kind = REASONS[struct.getInt32(structAt + COMPLETION.reason, true)] === NOT_INTEGER_TEXT ? InvalidFormat : InvalidLength;
  const length = wasm.checkdigit_completion_sentence(textAt, written, writtenAt, TEXT_CAPACITY);
  throw new Kind(ascii(heap, writtenAt, length));
}

/**
 * The digit that completes a head, trimmed of spaces and eight characters
 * long, into a valid number (the plain one inside the shifted block). Throws
 * `InvalidLength` or `InvalidFormat` when no digit does, with the library's
 * sentence of why.
 */
export function calcCheckDigit(head) {
  return String(completion(head).getInt32(structAt + COMPLETION.digit, true));
}

/**
 * The head, trimmed of spaces, followed by the digit of `calcCheckDigit`:
 * the valid number it completes into. Throws as `calcCheckDigit` does.
 */
export function complete(head) {
  completion(head);
  return ascii(heap, structAt + COMPLETION.number, NUMBER_LENGTH);
}

// What a Standard Schema says of a value that is no string.
function notAString(value) {
  return `ninecheck: the number must be a string, not ${kindOf(value)}`;
}

/**
 * A number as a Standard Schema (version 1, vendor 'ninecheck'), which zod,
 * valibot and every library that takes a Standard Schema take: a valid
 * number gives its compact form as the value, anything else one issue whose
 * message is the library's sentence of why.
 */
export const numberSchema = /* @__PURE__ */ Object.freeze({
  '~standard': /* @__PURE__ */ Object.freeze({
    version: 1,
    vendor: 'ninecheck',
    validate(value) {
      if (typeof value !== 'string') return { issues: [{ message: notAString(value) }] };
      const validated = validate(value);
      return validated.isValid ? { value: validated.compact } : { issues: [{ message: validated.error.message }] };
    },
  }),
});
