// Deciding: what the checkdigit program answers of a text, one at a time or
// many at once, and the JSON Schema format for ajv, which decides. A string
// is read as its UTF-8 bytes, exactly as the program reads its argument's
// bytes, and a Uint8Array as the bytes it holds.
import { checkText, connect, put, reserve, roomOf, write } from './heap.js';
import { VALID } from './layout.js';

const heap = connect('@NINECHECK_WASM_BASE64@');
const { wasm, textAt } = heap;

/** 0 (valid), 1 (wrong check digit) or 2 (malformed): what `checkdigit TEXT` answers. */
export function decide(text) {
  return wasm.checkdigit_decide(textAt, put(heap, text));
}

/** Whether the text is a well-formed number whose check digit is accepted. */
export function isValid(text) {
  return decide(text) === VALID;
}

/** `decide` of every text (a string or a Uint8Array) of an iterable, as an Int8Array. */
export function decideMany(texts) {
  if (typeof texts === 'string' || texts == null || typeof texts[Symbol.iterator] !== 'function') {
    throw new TypeError('ninecheck: decideMany takes an iterable of strings or Uint8Arrays');
  }
  const all = Array.isArray(texts) ? texts : Array.from(texts);
  // The lengths first, then the codes, then the texts end to end: room for
  // all of them is made at once, before anything is written.
  const count = all.length;
  let room = count * 5;
  for (let index = 0; index < count; ++index) {
    const text = all[index];
    checkText(text, 'each number');
    room += roomOf(text);
  }
  reserve(heap, room);
  const { buffer } = heap.bytes;
  const codesAt = textAt + count * 4;
  // The lengths are size_t, four bytes in wasm32.
  const lengths = new Uint32Array(buffer, textAt, count);
  let at = codesAt + count;
  const textsAt = at;
  for (let index = 0; index < count; ++index) {
    const written = write(heap, all[index], at);
    lengths[index] = written;
    at += written;
  }
  wasm.checkdigit_decide_many(textsAt, textAt, count, codesAt);
  return new Int8Array(buffer.slice(codesAt, codesAt + count));
}

/**
 * The format of a JSON Schema string that is a valid number, for ajv:
 * `ajv.addFormat(FORMAT, ajvFormat)`, then `{"type": "string", "format":
 * "ninecheck"}`.
 */
export const FORMAT = 'ninecheck';
// equivalent mutants: ajv takes a format of no type as one of strings.
export const ajvFormat = /* @__PURE__ */ Object.freeze({ type: 'string', validate: isValid });
