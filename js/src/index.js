// ninecheck: the check digits of nine-digit numbers, answered by the
// checkdigit C++ library compiled to WebAssembly, in Node.js and in browsers.
// A string is read as its UTF-8 bytes, exactly as the checkdigit program
// reads its argument's bytes.

const wasmUrl = new URL('./ninecheck.wasm', import.meta.url);

// The module's bytes: from the file beside this one in Node.js, fetched in a
// browser.
async function wasmBytes() {
  if (typeof process !== 'undefined' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) {
    throw new Error(`ninecheck: cannot load ${wasmUrl}: ${response.status}`);
  }
  return response.arrayBuffer();
}

// Loaded once, when this module is first imported.
const { instance } = await WebAssembly.instantiate(await wasmBytes(), {});
const wasm = instance.exports;
const memory = wasm.memory;
// Texts are written from here on; the memory grows as they need.
const heapBase = wasm.__heap_base.value;
const encoder = new TextEncoder();

// The memory as bytes; a new view each time the memory grows, which only
// `reserve` makes it do.
let bytes = new Uint8Array(memory.buffer);

// Makes room for `size` bytes from the heap's base. The memory at least
// doubles when it grows: each growth replaces its buffer, which costs the
// JavaScript heap a full collection, so a long run of texts must grow it a
// few times, not a page at a time.
function reserve(size) {
  const needed = heapBase + size;
  if (needed > bytes.length) {
    const pageSize = 65536;
    const pages = Math.ceil((Math.max(needed, 2 * bytes.length) - bytes.length) / pageSize);
    memory.grow(pages);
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

// Writes one text at the heap's base: its length.
function put(text, what = 'the number') {
  checkText(text, what);
  reserve(text.length * 3);
  return writeUtf8(text, heapBase);
}

const RESULTS = ['valid', 'invalid', 'malformed'];
const REASONS = ['', 'empty', 'length', 'not-integer-text'];
const NUMBER_LENGTH = 9;
const HEAD_LENGTH = 8;

function readAnswer(address) {
  return new Int32Array(bytes.buffer, address, 7);
}

/** 0 (valid), 1 (wrong check digit) or 2 (malformed): what `checkdigit TEXT` answers. */
export function decide(text) {
  return wasm.decide(heapBase, put(text));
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
  const address = wasm.compact(heapBase, written);
  const [start, length] = new Int32Array(bytes.buffer, address, 2);
  // What is trimmed is spaces, one byte and one UTF-16 unit each; so the
  // string is cut where its bytes are, and nothing else is decoded.
  return text.slice(start, text.length - (written - start - length));
}

/**
 * What can be said of the text, as `checkdigit-batch --json` says it:
 * `result` and `code`; for a well-formed number `expected`, the check digits
 * its first eight characters are accepted with; for a malformed text
 * `reason`: "empty", "length" with `length`, or "not-integer-text" with
 * `position`.
 */
export function explain(text) {
  const answer = readAnswer(wasm.explain(heapBase, put(text)));
  const [code, reason, length, position, count] = answer;
  const explanation = { result: RESULTS[code], code };
  if (code !== 2) {
    explanation.expected = Array.from(answer.subarray(5, 5 + count));
  } else {
    explanation.reason = REASONS[reason];
    if (reason === 2) {
      explanation.length = length;
    } else if (reason === 3) {
      explanation.position = position;
    }
  }
  return explanation;
}

/** The number is not valid; the subclass says why. */
export class ValidationError extends Error {
  constructor(message) {
    super(message);
    this.name = new.target.name;
  }
}
/** The number is not integer text of nine characters. */
export class InvalidFormat extends ValidationError {}
/** The number, trimmed of spaces, is not nine characters long. */
export class InvalidLength extends InvalidFormat {}
/** The number is well formed but its check digit is not accepted. */
export class InvalidChecksum extends ValidationError {}

/**
 * `{ isValid: true, compact }` for a valid number, else
 * `{ isValid: false, error }` with an `InvalidLength`, `InvalidFormat` or
 * `InvalidChecksum` that says why.
 */
export function validate(text) {
  const explanation = explain(text);
  if (explanation.code === 0) {
    return { isValid: true, compact: compact(text) };
  }
  let error;
  if (explanation.reason === 'empty' || explanation.reason === 'length') {
    error = new InvalidLength(`expected ${NUMBER_LENGTH} characters, found ${explanation.length ?? 0}`);
  } else if (explanation.reason === 'not-integer-text') {
    error = new InvalidFormat(`not integer text: reading stopped at character ${explanation.position}`);
  } else {
    const found = compact(text).charAt(NUMBER_LENGTH - 1);
    error = explanation.expected.length === 0
      ? new InvalidChecksum(`the check digit is ${found}, and no check digit is accepted after the first eight characters`)
      : new InvalidChecksum(`the check digit is ${found}, expected ${explanation.expected.join(' or ')}`);
  }
  return { isValid: false, error };
}

/**
 * The digit that completes a head, trimmed of spaces and eight characters
 * long, into a valid number (the plain one inside the shifted block). Throws
 * `InvalidLength` or `InvalidFormat` when no digit does.
 */
export function calcCheckDigit(head) {
  const [digit, reason, length, position] = readAnswer(wasm.complete(heapBase, put(head, 'the head')));
  if (digit >= 0) {
    return String(digit);
  }
  if (reason === 3) {
    throw new InvalidFormat(`no check digit completes the head: with its check digit it is not integer text from character ${position}`);
  }
  throw new InvalidLength(`a head has ${HEAD_LENGTH} characters, found ${length}`);
}

/** `decide` of every string of an iterable, as an Int8Array. */
export function decideMany(texts) {
  if (typeof texts === 'string' || texts == null || typeof texts[Symbol.iterator] !== 'function') {
    throw new TypeError('ninecheck: decideMany takes an iterable of strings');
  }
  const all = Array.isArray(texts) ? texts : Array.from(texts);
  // The lengths first, then the codes, then the texts end to end, in one
  // pass: the memory grows as the texts need it.
  const count = all.length;
  reserve(count * 5);
  const codesAt = heapBase + count * 4;
  let lengths = new Uint32Array(bytes.buffer, heapBase, count);
  let at = codesAt + count;
  const textsAt = at;
  for (let index = 0; index < count; ++index) {
    const text = all[index];
    checkText(text, 'each number');
    reserve(at - heapBase + text.length * 3);
    if (lengths.buffer !== bytes.buffer) {
      lengths = new Uint32Array(bytes.buffer, heapBase, count);
    }
    const written = writeUtf8(text, at);
    lengths[index] = written;
    at += written;
  }
  wasm.decide_many(textsAt, heapBase, count, codesAt);
  return new Int8Array(bytes.buffer.slice(codesAt, codesAt + count));
}
