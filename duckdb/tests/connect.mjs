// What the tests share: a DuckDB database with the extension loaded, and
// the shared case table, as checkdigit_write_cases writes it.
import { execFileSync } from 'node:child_process';
import { DuckDBInstance } from '@duckdb/node-api';

export const extension = process.env.CHECKDIGIT_DUCKDB_EXTENSION;

// A database (in memory unless a path is given) and a connection to it, the
// extension loaded. Unsigned extensions are refused unless allowed.
export async function connect(path = ':memory:', options = {}) {
  const instance = await DuckDBInstance.create(path, { allow_unsigned_extensions: 'true', ...options });
  const connection = await instance.connect();
  await connection.run(`LOAD '${extension}'`);
  return { instance, connection };
}

// The rows of a query, each an array of plain JavaScript values (a BLOB as
// a Buffer, a BIGINT as a bigint).
export async function rows(connection, sql, values) {
  const reader = await connection.runAndReadAll(sql, values);
  return reader.getRows().map((row) => row.map((value) =>
    value !== null && typeof value === 'object' && 'bytes' in value ? Buffer.from(value.bytes) : value));
}

const hex = (text) => Buffer.from(text, 'hex');

// numbers: {bytes, code, json, sentence}; heads: {bytes, digit};
// generated: {kind, seed, numbers} for each kind and seed.
export function cases() {
  const numbers = [];
  const heads = [];
  const generated = new Map();
  for (const line of execFileSync(process.env.CHECKDIGIT_CASES, { encoding: 'latin1' }).split('\n')) {
    const fields = line.split(' ');
    if (fields[0] === 'number') {
      numbers.push({ bytes: hex(fields[1]), code: Number(fields[2]), json: hex(fields[3]).toString('latin1'),
        sentence: hex(fields[4]).toString('latin1') });
    } else if (fields[0] === 'head') {
      heads.push({ bytes: hex(fields[1]), digit: fields[2] === '-' ? null : Number(fields[2]) });
    } else if (fields[0] === 'generated') {
      const [, kind, seed, index, number] = fields;
      const key = `${kind} ${seed}`;
      if (!generated.has(key)) generated.set(key, { kind, seed: BigInt(seed), numbers: [] });
      const { numbers: made } = generated.get(key);
      if (Number(index) !== made.length) throw new Error(`the table skips to number ${index} of ${key}`);
      made.push(hex(number).toString('latin1'));
    }
  }
  return { numbers, heads, generated: [...generated.values()] };
}

// The text that bytes are as UTF-8, or null when they are none.
export function utf8(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

// The bytes without the spaces (0x20 only) at either end.
export function trimmed(bytes) {
  let start = 0;
  let end = bytes.length;
  while (start < end && bytes[start] === 0x20) ++start;
  while (end > start && bytes[end - 1] === 0x20) --end;
  return bytes.subarray(start, end);
}
