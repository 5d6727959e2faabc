// The package's WebAssembly modules: the library's C interface compiled for
// wasm32, one module for each part of the package (deciding, validating,
// making test numbers), each exporting only the calls its part makes, so
// that a page carries the code of the parts it imports and nothing else.
// Each module travels inside its part's file, as base64 that the build
// writes in, and is compiled at once when the part is first imported: there
// is nothing to fetch or read, nothing to wait for, and no init() to call,
// in Node.js, browsers and workers alike.
import { JSON_CAPACITY, STRUCT_ROOM } from './layout.js';

// The bytes of a module given as base64. Node.js decodes base64 natively; a
// browser's atob gives a string of the bytes.
function decodeBase64(base64) {
  // equivalent mutants: atob gives the same bytes where there is a Buffer.
  if (typeof Buffer === 'function') return Buffer.from(base64, 'base64');
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  // equivalent mutants: a typed array drops a write past its end.
  for (let index = 0; index < text.length; ++index) bytes[index] = text.charCodeAt(index);
  return bytes;
}

// What a call may be given beside its text, from the heap's base: room for
// any one struct of the C interface, one size_t (four bytes in wasm32: where
// a compact text starts, how long the lines made are), then a sentence or a
// JSON object of up to JSON_CAPACITY bytes, which has room for a sentence
// too; then the texts.
export const TEXT_CAPACITY = JSON_CAPACITY;

const encoder = new TextEncoder();

/**
 * The module of `base64`, instantiated, and the memory around it: `wasm`,
 * its exports; `structAt`, `sizeAt`, `writtenAt` and `textAt`, where a
 * call's struct, size, written text and given texts go; and `bytes`, the
 * memory as bytes, a new view each time the memory grows, which only
 * `reserve` makes it do.
 */
export function connect(base64) {
  const wasm = new WebAssembly.Instance(new WebAssembly.Module(decodeBase64(base64)), {}).exports;
  const structAt = wasm.__heap_base.value;
  const sizeAt = structAt + STRUCT_ROOM;
  // equivalent mutants: no call writes a text there and fills a struct or a
  // size at once, so the three may overlap.
  const writtenAt = sizeAt + 8;
  return { wasm, structAt, sizeAt, writtenAt, textAt: writtenAt + TEXT_CAPACITY, bytes: new Uint8Array(wasm.memory.buffer) };
}

/**
 * Makes room in `heap` for `size` bytes of texts. The memory at least
 * doubles when it grows: each growth replaces its buffer, which costs the
 * JavaScript heap a full collection, so a long run of texts must grow it a
 * few times, not a page at a time. Where doubling is refused (past the 4 GiB
 * of wasm32, or more than the host will give), it grows by what is needed
 * alone.
 */
export function reserve(heap, size) {
  const needed = heap.textAt + size;
  const { length } = heap.bytes;
  // equivalent mutants: growing when the texts just fit costs only memory.
  if (needed > length) {
    const pageSize = 65536;
    const least = Math.ceil((needed - length) / pageSize);
    const doubled = Math.max(least, length / pageSize);
    const { memory } = heap.wasm;
    try {
      memory.grow(doubled);
    } catch (error) {
      if (!(error instanceof RangeError) || doubled === least) throw error;
      memory.grow(least);
    }
    heap.bytes = new Uint8Array(memory.buffer);
  }
}

/**
 * Writes the UTF-8 of `text` at `at` in `heap` (which has room for three
 * bytes a UTF-16 unit) and returns its length. ASCII, the common case, is
 * copied by hand: that is faster for short strings than
 * TextEncoder.encodeInto.
 */
export function writeUtf8(heap, text, at) {
  const { bytes } = heap;
  const length = text.length;
  // equivalent mutants: a write past the text is into its room of three bytes a unit, which
  // nothing reads.
  for (let index = 0; index < length; ++index) {
    const unit = text.charCodeAt(index);
    // equivalent mutants: TextEncoder writes ASCII as the loop does, only slower.
    if (unit > 0x7f) {
      return encoder.encodeInto(text, bytes.subarray(at)).written;
    }
    bytes[at + index] = unit;
  }
  return length;
}

/**
 * Throws the TypeError of a value given as `what` that is neither a string
 * nor a Uint8Array (a Node.js Buffer is one).
 */
export function checkText(text, what) {
  if (typeof text !== 'string' && !(text instanceof Uint8Array)) {
    throw new TypeError(`ninecheck: ${what} must be a string or a Uint8Array, not ${kindOf(text)}`);
  }
}

/**
 * What a value is, as a message names it: its type, or for an object its
 * class (`Uint16Array`, `ArrayBuffer`, `Array`, `Object`), or `object` for
 * one of no class.
 */
export function kindOf(value) {
  if (value === null || typeof value !== 'object') return value === null ? 'null' : typeof value;
  return Object.getPrototypeOf(value)?.constructor?.name || 'object';
}

/** The room a text takes in `heap`: its bytes, or three a UTF-16 unit of a string. */
export function roomOf(text) {
  return typeof text === 'string' ? text.length * 3 : text.length; // equivalent mutants: three a byte is room to spare.
}

/**
 * Writes a text at `at` in `heap` (which has its room): a string as its
 * UTF-8, a Uint8Array as the bytes it holds. Returns its length in bytes.
 */
export function write(heap, text, at) {
  if (typeof text === 'string') return writeUtf8(heap, text, at);
  heap.bytes.set(text, at);
  return text.length;
}

/** Writes one text where the texts go in `heap`: its length. */
export function put(heap, text, what = 'the number') {
  checkText(text, what);
  reserve(heap, roomOf(text));
  return write(heap, text, heap.textAt);
}

/** The ASCII text of `length` bytes at `address` in `heap`. */
export function ascii(heap, address, length) {
  return String.fromCharCode(...heap.bytes.subarray(address, address + length));
}

/**
 * The library's names of the results or the reasons, by their codes, as
 * `nameOf` gives their NUL-terminated texts in `heap`: as many as it names.
 */
export function names(heap, nameOf) {
  const all = [];
  for (let address; (address = nameOf(all.length)) !== 0;) {
    all.push(ascii(heap, address, heap.bytes.indexOf(0, address) - address));
  }
  return all;
}
