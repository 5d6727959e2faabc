// ninecheck: the check digits of nine-digit numbers, answered by the
// checkdigit library's C interface compiled to WebAssembly, in Node.js and in
// browsers. A string is read as its UTF-8 bytes, exactly as the checkdigit
// program reads its argument's bytes.

// The module travels inside this file, as base64 that the build writes in,
// and is compiled at once when the package is first imported: there is
// nothing to fetch or read, nothing to wait for, and no init() to call, in
// Node.js, browsers and workers alike.
const WASM_BASE64 = '@NINECHECK_WASM_BASE64@';
function wasmBytes() {
  // Node.js decodes base64 natively; a browser's atob gives a string of the
  // bytes.
  if (typeof Buffer === 'function') return Buffer.from(WASM_BASE64, 'base64');
  const text = atob(WASM_BASE64);
  const bytes = new Uint8Array(text.length);
  for (let index = 0; index < text.length; ++index) bytes[index] = text.charCodeAt(index);
  return bytes;
}
const wasm = new WebAssembly.Instance(new WebAssembly.Module(wasmBytes()), {}).exports;
const memory = wasm.memory;
const heapBase = wasm.__heap_base.value;
const encoder = new TextEncoder();

// The structs of the C interface, as <checkdigit/checkdigit.h> lays them out
// (and pins with its layout checks): their sizes and the offsets of their
// fields.
const VALIDATION = {
  size: 424, result: 4, reason: 8, sentenceLength: 12, start: 16, length: 24, jsonLength: 32, json: 40, sentence: 296,
};
const COMPLETION = { size: 40, digit: 4, reason: 8 };
const TEXT_CAPACITY = 256; // CHECKDIGIT_JSON_CAPACITY, room for a sentence too
// What the calls write, from the heap's base: one struct, one size_t (four
// bytes in wasm32: where a compact text starts, how long the lines made
// are), a sentence or a JSON object; then the texts.
const STRUCT_AT = heapBase;
const SIZE_AT = STRUCT_AT + VALIDATION.size;
const WRITTEN_AT = SIZE_AT + 8;
const TEXT_AT = WRITTEN_AT + TEXT_CAPACITY;

// The memory as bytes; a new view each time the memory grows, which only
// `reserve` makes it do.
let bytes = new Uint8Array(memory.buffer);

// Makes room for `size` bytes of texts. The memory at least doubles when it
// grows: each growth replaces its buffer, which costs the JavaScript heap a
// full collection, so a long run of texts must grow it a few times, not a
// page at a time. Where doubling is refused (past the 4 GiB of wasm32, or
// more than the host will give), it grows by what is needed alone.
function reserve(size) {
  const needed = TEXT_AT + size;
  if (needed > bytes.length) {
    const pageSize = 65536;
    const least = Math.ceil((needed - bytes.length) / pageSize);
    const doubled = Math.max(least, bytes.length / pageSize);
    try {
      memory.grow(doubled);
    } catch (error) {
      if (!(error instanceof RangeError) || doubled === least) throw error;
      memory.grow(least);
    }
    bytes = new Uint8Array(memory.buffer);
  }
}

// Writes the UTF-8 of `text` at `at` (with room for three bytes a UTF-16
// unit) and returns its length. ASCII, the common case, is copied by hand:
// that is faster for short strings than TextEncoder.encodeInto.
function writeUtf8(text, at) {
  const length = text.length;
  for (let index = 0; index < length; ++index) {
    const unit = text.charCodeAt(index);
    if (unit > 0x7f) {
      return encoder.encodeInto(text, bytes.subarray(at)).written;
    }
    bytes[at + index] = unit;
  }
  return length;
}

function checkText(text, what) {
  if (typeof text !== 'string') {
    throw new TypeError(`ninecheck: ${what} must be a string, not ${text === null ? 'null' : typeof text}`);
  }
}

// Writes one text where the texts go: its length.
function put(text, what = 'the number') {
  checkText(text, what);
  reserve(text.length * 3);
  return writeUtf8(text, TEXT_AT);
}

// The NUL-terminated text at `address`.
function cString(address) {
  const end = bytes.indexOf(0, address);
  return String.fromCharCode(...bytes.subarray(address, end));
}

// The library's names of the results and reasons, by their codes: as many
// as it names.
function names(nameOf) {
  const all = [];
  for (let address; (address = nameOf(all.length)) !== 0;) all.push(cString(address));
  return all;
}
const RESULTS = names(wasm.checkdigit_result_name);
const REASONS = names(wasm.checkdigit_reason_name);
const [, EMPTY, LENGTH, NOT_INTEGER_TEXT] = REASONS;

// Fills the struct of `layout` by `call` on the text of `length` bytes that
// was put, and returns a view of the memory to read it with.
function fill(call, layout, length) {
  const view = new DataView(memory.buffer);
  view.setUint32(STRUCT_AT, layout.size, true);
  call(TEXT_AT, length, STRUCT_AT);
  return view;
}

/** 0 (valid), 1 (wrong check digit) or 2 (malformed): what `checkdigit TEXT` answers. */
export function decide(text) {
  return wasm.checkdigit_decide(TEXT_AT, put(text));
}

/** Whether the text is a well-formed number whose check digit is accepted. */
export function isValid(text) {
  return decide(text) === 0;
}

/**
 * The text without its leading and trailing spaces, as the program trims:
 * the string itself, every other character kept as it is.
 */
export function compact(text) {
  // Written first: writing may grow the memory, and so replace its buffer.
  const written = put(text);
  const length = wasm.checkdigit_compact(TEXT_AT, written, SIZE_AT);
  const start = new DataView(memory.buffer).getUint32(SIZE_AT, true);
  // What is trimmed is spaces, one byte and one UTF-16 unit each; so the
  // string is cut where its bytes are, and nothing else is decoded.
  return text.slice(start, text.length - (written - start - length));
}

// The ASCII text of `length` bytes at `address`.
function ascii(address, length) {
  return String.fromCharCode(...bytes.subarray(address, address + length));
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
  const length = wasm.checkdigit_explain_json(TEXT_AT, put(text), WRITTEN_AT, TEXT_CAPACITY);
  return JSON.parse(ascii(WRITTEN_AT, length));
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
  const written = put(text);
  const view = new DataView(memory.buffer);
  view.setUint32(STRUCT_AT, VALIDATION.size, true);
  wasm.checkdigit_validate(TEXT_AT, written, STRUCT_AT);
  if (view.getInt32(STRUCT_AT + VALIDATION.result, true) === 0) {
    // What is trimmed is spaces, one byte and one UTF-16 unit each; so the
    // string is cut where its bytes are, and nothing else is decoded.
    const start = Number(view.getBigUint64(STRUCT_AT + VALIDATION.start, true));
    const length = Number(view.getBigUint64(STRUCT_AT + VALIDATION.length, true));
    return { isValid: true, compact: text.slice(start, text.length - (written - start - length)) };
  }
  const explanation = JSON.parse(ascii(STRUCT_AT + VALIDATION.json,
    Number(view.getBigUint64(STRUCT_AT + VALIDATION.jsonLength, true))));
  const Kind = ERROR_OF_REASON[REASONS[view.getInt32(STRUCT_AT + VALIDATION.reason, true)]] ?? InvalidChecksum;
  const sentence = ascii(STRUCT_AT + VALIDATION.sentence, view.getUint32(STRUCT_AT + VALIDATION.sentenceLength, true));
  return { isValid: false, error: new Kind(sentence, explanation) };
}

/**
 * The digit that completes a head, trimmed of spaces and eight characters
 * long, into a valid number (the plain one inside the shifted block). Throws
 * `InvalidLength` or `InvalidFormat` when no digit does, with the library's
 * sentence of why.
 */
export function calcCheckDigit(head) {
  const view = fill(wasm.checkdigit_complete, COMPLETION, put(head, 'the head'));
  const at = (field) => view.getInt32(STRUCT_AT + field, true);
  const digit = at(COMPLETION.digit);
  if (digit >= 0) {
    return String(digit);
  }
  const Kind = REASONS[at(COMPLETION.reason)] === NOT_INTEGER_TEXT ? InvalidFormat : InvalidLength;
  const length = wasm.checkdigit_completion_sentence(TEXT_AT, put(head, 'the head'), WRITTEN_AT, TEXT_CAPACITY);
  throw new Kind(ascii(WRITTEN_AT, length));
}

/** `decide` of every string of an iterable, as an Int8Array. */
export function decideMany(texts) {
  if (typeof texts === 'string' || texts == null || typeof texts[Symbol.iterator] !== 'function') {
    throw new TypeError('ninecheck: decideMany takes an iterable of strings');
  }
  const all = Array.isArray(texts) ? texts : Array.from(texts);
  // The lengths first, then the codes, then the texts end to end: room for
  // all of them is made at once, before anything is written.
  const count = all.length;
  let room = count * 5;
  for (let index = 0; index < count; ++index) {
    const text = all[index];
    checkText(text, 'each number');
    room += text.length * 3;
  }
  reserve(room);
  const codesAt = TEXT_AT + count * 4;
  const lengths = new Uint32Array(bytes.buffer, TEXT_AT, count);
  let at = codesAt + count;
  const textsAt = at;
  for (let index = 0; index < count; ++index) {
    const written = writeUtf8(all[index], at);
    lengths[index] = written;
    at += written;
  }
  // The lengths are size_t, four bytes in wasm32.
  wasm.checkdigit_decide_many(textsAt, TEXT_AT, count, codesAt);
  return new Int8Array(bytes.buffer.slice(codesAt, codesAt + count));
}

// How many numbers `generate` makes at a time: room for their lines stays
// small, however many are asked for.
const GENERATED_AT_ONCE = 1 << 16;
const LONGEST_TEST_NUMBER = 12; // CHECKDIGIT_LONGEST_TEST_NUMBER
// The most elements a JavaScript array holds.
const LONGEST_ARRAY = 2 ** 32 - 1;
const latin1 = new TextDecoder('latin1');

/**
 * `count` numbers to test with, made by the library's rule itself: numbers
 * 0 to count - 1 of the sequence `seed` (0 to 2^64 - 1, a bigint, or a
 * number up to 2^53 - 1, past which a number is not exact) of the kind
 * `kind` ('valid', 'invalid' or 'malformed'), the same as every other
 * binding makes. A count above 2^32 - 1, more than an array holds, is a
 * RangeError before any number is made.
 */
export function generate(count, { kind = 'valid', seed = 0 } = {}) {
  if (!Number.isSafeInteger(count) || count < 0) {
    throw new RangeError(`ninecheck: count must be a whole number, 0 or more, not ${String(count)}`);
  }
  if (count > LONGEST_ARRAY) {
    throw new RangeError(`ninecheck: generate cannot return ${count} numbers: an array holds at most 2^32 - 1`);
  }
  const code = RESULTS.indexOf(kind);
  if (code < 0) {
    throw new RangeError(`ninecheck: kind must be ${RESULTS.map((name) => `'${name}'`).join(', ')}, not '${String(kind)}'`);
  }
  if (Number.isInteger(seed) && !Number.isSafeInteger(seed) && seed > 0 && seed < 2 ** 64) {
    throw new RangeError(`ninecheck: seed ${seed} is above 2^53 - 1, where a number may not be the one written: give it as a bigint`);
  }
  const wide = typeof seed === 'bigint' ? seed : Number.isSafeInteger(seed) ? BigInt(seed) : -1n;
  if (wide < 0n || wide >= 1n << 64n) {
    throw new RangeError(`ninecheck: seed must be a whole number from 0 to 2^64 - 1, not ${String(seed)}`);
  }
  const numbers = [];
  for (let first = 0; first < count; first += GENERATED_AT_ONCE) {
    const chunk = Math.min(GENERATED_AT_ONCE, count - first);
    reserve(chunk * (LONGEST_TEST_NUMBER + 1));
    // One line a number, each ended in LF, which no test number holds.
    wasm.checkdigit_generate_lines(code, BigInt.asIntN(64, wide), BigInt(first), chunk, TEXT_AT, SIZE_AT);
    const length = new DataView(memory.buffer).getUint32(SIZE_AT, true);
    const lines = latin1.decode(bytes.subarray(TEXT_AT, TEXT_AT + length)).split('\n');
    lines.pop();
    for (const line of lines) numbers.push(line);
  }
  return numbers;
}

// What a Standard Schema says of a value that is no string.
function notAString(value) {
  return `ninecheck: the number must be a string, not ${value === null ? 'null' : typeof value}`;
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

/**
 * The format of a JSON Schema string that is a valid number, for ajv:
 * `ajv.addFormat(FORMAT, ajvFormat)`, then `{"type": "string", "format":
 * "ninecheck"}`.
 */
export const FORMAT = 'ninecheck';
export const ajvFormat = /* @__PURE__ */ Object.freeze({ type: 'string', validate: isValid });
