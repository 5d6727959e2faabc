// The extension against DuckDB's own length(), in one run: the time of
//   SELECT count(*) FILTER (WHERE checkdigit_is_valid(number)) FROM numbers
// over ten million test numbers (a third each valid, invalid and malformed)
// against the same query with length(number) = 9, each the best of
// several runs, and their ratio: with DuckDB's threads and with one. A
// benchmark, not a test.
//
//   node duckdb/bench.mjs build/duckdb/duckdb/checkdigit.duckdb_extension [ROWS]
import { DuckDBInstance } from '@duckdb/node-api';

const [extension, rowsGiven] = process.argv.slice(2);
const rows = Number(rowsGiven ?? 10_000_000);
const instance = await DuckDBInstance.create(':memory:', { allow_unsigned_extensions: 'true' });
const connection = await instance.connect();
await connection.run(`LOAD '${extension}'`);
const third = Math.floor(rows / 3);
await connection.run(`CREATE TABLE numbers AS
  SELECT number FROM checkdigit_generate(${third}, 'valid', 1) UNION ALL
  SELECT number FROM checkdigit_generate(${third}, 'invalid', 1) UNION ALL
  SELECT number FROM checkdigit_generate(${rows - 2 * third}, 'malformed', 1)`);
const [[defaultThreads]] = (await connection.runAndReadAll("SELECT current_setting('threads')")).getRows();

async function best(condition) {
  const sql = `SELECT count(*) FILTER (WHERE ${condition}) FROM numbers`;
  let fastest = Infinity;
  let answer;
  for (let run = 0; run < 7; ++run) {
    const start = process.hrtime.bigint();
    [[answer]] = (await connection.runAndReadAll(sql)).getRows();
    fastest = Math.min(fastest, Number(process.hrtime.bigint() - start) / 1e6);
  }
  return { fastest, answer };
}

// With DuckDB's threads, then with one, where the work per row shows most.
for (const threads of [defaultThreads, 1n]) {
  await connection.run(`SET threads = ${threads}`);
  const length = await best('length(number) = 9');
  const valid = await best('checkdigit_is_valid(number)');
  const decided = await best('checkdigit_decide(number) = 0');
  console.log(`${rows} rows, ${threads} thread${threads === 1n ? '' : 's'}, best of 7 runs`);
  console.log(`  length(number) = 9             ${length.fastest.toFixed(1).padStart(8)} ms  (${length.answer} rows)`);
  console.log(`  checkdigit_is_valid(number)    ${valid.fastest.toFixed(1).padStart(8)} ms  (${valid.answer} rows)`);
  console.log(`  checkdigit_decide(number) = 0  ${decided.fastest.toFixed(1).padStart(8)} ms  (${decided.answer} rows)`);
  console.log(`  checkdigit_is_valid to length: ${(valid.fastest / length.fastest).toFixed(2)}x (goal: at most 1.3x)`);
}
instance.closeSync();
