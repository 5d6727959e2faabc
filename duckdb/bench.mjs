// The extension against DuckDB's own strlen(), in one run: the time of
//   SELECT count(*) FILTER (WHERE checkdigit_is_valid(number)) FROM numbers
// over ten million test numbers (a third each valid, invalid and malformed,
// shuffled) against the same query with strlen(number) = 9, which counts
// bytes as the rule does. The queries run in seven pairs, the order of each
// pair alternating; each one's time is the median of its runs, and the ratio
// the median of the pairs' ratios. With DuckDB's threads and with one. A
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
await connection.run('SELECT setseed(0.5)');
await connection.run(`CREATE TABLE numbers AS SELECT number FROM (
  SELECT number FROM checkdigit_generate(${third}, 'valid', 1) UNION ALL
  SELECT number FROM checkdigit_generate(${third}, 'invalid', 1) UNION ALL
  SELECT number FROM checkdigit_generate(${rows - 2 * third}, 'malformed', 1)
) ORDER BY random()`);
const [[defaultThreads]] = (await connection.runAndReadAll("SELECT current_setting('threads')")).getRows();

async function timed(condition) {
  const sql = `SELECT count(*) FILTER (WHERE ${condition}) FROM numbers`;
  const start = process.hrtime.bigint();
  const [[answer]] = (await connection.runAndReadAll(sql)).getRows();
  return { ms: Number(process.hrtime.bigint() - start) / 1e6, answer };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// `condition` against the floor's, in pairs.
async function paired(condition, floor) {
  const runs = [];
  const floors = [];
  let answer;
  for (let pair = 0; pair < 7; ++pair) {
    let run;
    let base;
    if (pair % 2 === 0) {
      run = await timed(condition);
      base = await timed(floor);
    } else {
      base = await timed(floor);
      run = await timed(condition);
    }
    runs.push(run.ms);
    floors.push(base.ms);
    answer = run.answer;
  }
  return {
    ms: median(runs),
    floor: median(floors),
    ratio: median(runs.map((ms, index) => ms / floors[index])),
    answer,
  };
}

// With DuckDB's threads, then with one, where the work per row shows most.
const floor = 'strlen(number) = 9';
for (const threads of [defaultThreads, 1n]) {
  await connection.run(`SET threads = ${threads}`);
  const valid = await paired('checkdigit_is_valid(number)', floor);
  const decided = await paired('checkdigit_decide(number) = 0', floor);
  console.log(`${rows} rows, ${threads} thread${threads === 1n ? '' : 's'}, medians of 7 pairs of runs`);
  console.log(`  strlen(number) = 9             ${valid.floor.toFixed(1).padStart(8)} ms`);
  console.log(`  checkdigit_is_valid(number)    ${valid.ms.toFixed(1).padStart(8)} ms  (${valid.answer} rows): ${valid.ratio.toFixed(2)}x strlen`);
  console.log(`  checkdigit_decide(number) = 0  ${decided.ms.toFixed(1).padStart(8)} ms  (${decided.answer} rows): ${decided.ratio.toFixed(2)}x strlen`);
}
instance.closeSync();
