// Making numbers to test with, by the library's rule itself.
import { connect, names, reserve } from './heap.js';
import { LONGEST_TEST_NUMBER } from './layout.js';

const heap = connect('@NINECHECK_WASM_BASE64@');
const { wasm, sizeAt, textAt } = heap;
const RESULTS = names(heap, wasm.checkdigit_result_name);

// How many numbers `generate` makes at a time: room for their lines stays
// small, however many are asked for.
const GENERATED_AT_ONCE = 1 << 16;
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
  // equivalent mutants: 2^32 - 1 numbers are more than memory holds, refused or not.
  if (count > LONGEST_ARRAY) {
    throw new RangeError(`ninecheck: generate cannot return ${count} numbers: an array holds at most 2^32 - 1`);
  }
  const code = RESULTS.indexOf(kind);
  if (code < 0) {
    throw new RangeError(`ninecheck: kind must be ${RESULTS.map((name) => `'${name}'`).join(', ')}, not '${String(kind)}'`);
  }
  if (Number.isInteger(seed) && seed > Number.MAX_SAFE_INTEGER && seed < 2 ** 64) {
    throw new RangeError(`ninecheck: seed ${seed} is above 2^53 - 1, where a number may not be the one written: give it as a bigint`);
  }
  const wide = typeof seed === 'bigint' ? seed : Number.isSafeInteger(seed) ? BigInt(seed) : -1n;
  if (wide < 0n || wide >= 1n << 64n) {
    throw new RangeError(`ninecheck: seed must be a whole number from 0 to 2^64 - 1, not ${String(seed)}`);
  }
  const numbers = [];
  // equivalent mutants: one piece more, of none, makes no number.
  for (let first = 0; first < count; first += GENERATED_AT_ONCE) {
    const chunk = Math.min(GENERATED_AT_ONCE, count - first);
    // equivalent mutants: room for lines of 11 bytes holds every piece too, since none comes
    // near: a valid or invalid number's line is 10 bytes, and malformed ones are 7 on average.
    reserve(heap, chunk * (LONGEST_TEST_NUMBER + 1));
    // One line a number, each ended in LF, which no test number holds.
    wasm.checkdigit_generate_lines(code, BigInt.asIntN(64, wide), BigInt(first), chunk, textAt, sizeAt);
    const { bytes } = heap;
    const length = new DataView(bytes.buffer).getUint32(sizeAt, true);
    const lines = latin1.decode(bytes.subarray(textAt, textAt + length)).split('\n');
    lines.pop();
    for (const line of lines) numbers.push(line);
  }
  return numbers;
}
