// The extension inside DuckDB, through its Node.js client: every answer of
// the shared case table, the types and NULLs it is given, the places SQL
// keeps an answer, a CSV file read in place, and many threads at once.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { blobValue } from '@duckdb/node-api';
import { cases, connect, rows, trimmed, utf8 } from './connect.mjs';

const { numbers, heads, generated } = cases();
let connection;
let instance;
before(async () => ({ instance, connection } = await connect()));
after(() => instance.closeSync());

// A table `name` with columns bytes BLOB and text VARCHAR (NULL where the
// bytes are no UTF-8), one row a text, in order.
async function table(name, texts) {
  await connection.run(`CREATE OR REPLACE TABLE ${name} (i INTEGER, bytes BLOB, text VARCHAR)`);
  const appender = await connection.createAppender(name);
  texts.forEach((bytes, i) => {
    appender.appendInteger(i);
    if (bytes === null) {
      appender.appendNull();
      appender.appendNull();
    } else {
      appender.appendBlob(bytes);
      const text = utf8(bytes);
      if (text === null) appender.appendNull(); else appender.appendVarchar(text);
    }
    appender.endRow();
  });
  appender.closeSync();
}

test('the case table was read', () => {
  assert.ok(numbers.length > 30 && heads.length > 10);
  assert.deepEqual(generated.map(({ kind }) => kind).sort(), ['invalid', 'malformed', 'valid']);
  assert.ok(numbers.some(({ bytes }) => utf8(bytes) === null), 'a case that is no UTF-8');
});

test('every case is answered as a blob and as text, sentence and JSON included', async () => {
  await table('cases', numbers.map(({ bytes }) => bytes));
  for (const column of ['bytes', 'text']) {
    const answers = await rows(connection, `SELECT i, checkdigit_decide(${column}), checkdigit_is_valid(${column}),
        checkdigit_explain(${column}), checkdigit_sentence(${column}), checkdigit_compact(${column})
      FROM cases WHERE ${column} IS NOT NULL ORDER BY i`);
    assert.equal(answers.length, column === 'bytes' ? numbers.length : numbers.filter(({ bytes }) => utf8(bytes) !== null).length);
    for (const [i, code, valid, json, sentence, compact] of answers) {
      const { bytes, ...expected } = numbers[i];
      const label = `${column} ${bytes.toString('hex')}`;
      assert.deepEqual({ code, json, sentence }, expected, label);
      assert.equal(valid, expected.code === 0, label);
      const kept = trimmed(bytes);
      assert.deepEqual(compact, column === 'bytes' ? kept : kept.toString('utf8'), label);
    }
  }
});

test('each answer has its type, the explanation DuckDB\'s JSON, which its JSON operators read', async () => {
  const types = {
    checkdigit_decide: ['INTEGER', 'INTEGER'], checkdigit_is_valid: ['BOOLEAN', 'BOOLEAN'], checkdigit_explain: ['JSON', 'JSON'],
    checkdigit_check_digit: ['INTEGER', 'INTEGER'], checkdigit_complete: ['VARCHAR', 'VARCHAR'],
    checkdigit_compact: ['VARCHAR', 'BLOB'], checkdigit_sentence: ['VARCHAR', 'VARCHAR'],
  };
  for (const [name, [ofText, ofBlob]] of Object.entries(types)) {
    const [told] = await rows(connection, `SELECT typeof(${name}('1')), typeof(${name}('1'::BLOB))`);
    assert.deepEqual(told, [ofText, ofBlob], name);
  }
  const [[reason]] = await rows(connection, "SELECT checkdigit_explain(' 1234 ')->>'reason'");
  assert.equal(reason, 'length');
});

test('every head is completed, as a blob and as text', async () => {
  await table('heads', heads.map(({ bytes }) => bytes));
  for (const column of ['bytes', 'text']) {
    const answers = await rows(connection, `SELECT i, checkdigit_check_digit(${column}), checkdigit_complete(${column})
      FROM heads WHERE ${column} IS NOT NULL ORDER BY i`);
    assert.ok(answers.length > 0);
    for (const [i, digit, completed] of answers) {
      const expected = heads[i].digit;
      assert.equal(digit, expected, heads[i].bytes.toString('hex'));
      assert.equal(completed, expected === null ? null : trimmed(heads[i].bytes).toString('latin1') + expected);
    }
  }
});

test('checkdigit_generate gives the numbers of the fixture, and refuses what it cannot make', async () => {
  for (const { kind, seed, numbers: expected } of generated) {
    const made = await rows(connection, `SELECT number FROM checkdigit_generate(${expected.length}, '${kind}', ${BigInt.asIntN(64, seed)})`);
    assert.deepEqual(made.map(([number]) => number), expected, `${kind} ${seed}`);
  }
  const [[count]] = await rows(connection, "SELECT count(*) FROM checkdigit_generate(5000, 'valid', -1) WHERE checkdigit_is_valid(number)");
  assert.equal(count, 5000n);
  for (const [sql, message] of [
    ["(3, 'bogus', 0)", "unknown kind 'bogus' for checkdigit_generate: give valid, invalid or malformed"],
    ["(3, 'v\u00e9', 0)", String.raw`unknown kind 'v\xc3\xa9' for checkdigit_generate`],
    ["(3, 'v' || chr(1), 0)", String.raw`unknown kind 'v\x01' for checkdigit_generate`],
    // Printable ASCII is from the space to the tilde.
    ["(3, 'a b~' || chr(127) || chr(31), 0)", String.raw`unknown kind 'a b~\x7f\x1f' for checkdigit_generate`],
    // A long kind is shown cut short.
    ["(3, repeat('v', 300), 0)", `unknown kind '${'v'.repeat(255)}...' for checkdigit_generate`],
    ["(-1, 'valid', 0)", "count of checkdigit_generate must be an integer, 0 or more, not '-1'"],
  ]) {
    await assert.rejects(connection.run(`SELECT * FROM checkdigit_generate${sql}`), (error) => error.message.includes(message), sql);
  }
  for (const sql of ["(NULL, 'valid', 0)", '(3, NULL, 0)', "(3, 'valid', NULL)", "(0, 'valid', 0)"]) {
    assert.deepEqual(await rows(connection, `SELECT * FROM checkdigit_generate${sql}`), [], sql);
  }
});

test('NULL gives NULL, row by row, across chunks, with texts inlined and not', async () => {
  // Five thousand rows, three chunks: NULLs here and there, empty texts,
  // texts of up to twelve bytes (which DuckDB keeps inline) and longer
  // ones, non-ASCII, and blobs that are no UTF-8.
  const texts = ['123456788', '', ' 123456788 ', ' 123456788  ', '  123456788  ', '   123456788   ', '12345678', '12345678\u00e9', '\u00e9\u00e9\u00e9\u00e9\u00e9',
    '          12345678          ', '90518000', '90518000  ']
    .map((text) => Buffer.from(text, 'utf8')).concat([Buffer.from([0x20, 0xff, 0x20]), Buffer.from('31323334353637ff38', 'hex')]);
  const all = Array.from({ length: 5000 }, (_, i) => (i % 7 === 3 || i === 4999 ? null : texts[i % texts.length]));
  await table('mixed', all);
  const answers = await rows(connection, `SELECT i, checkdigit_decide(bytes), checkdigit_is_valid(bytes), checkdigit_explain(bytes),
      checkdigit_sentence(bytes), checkdigit_compact(bytes), checkdigit_check_digit(bytes), checkdigit_complete(bytes),
      checkdigit_decide(text), checkdigit_check_digit(text) FROM mixed ORDER BY i`);
  const single = new Map();
  for (const bytes of texts) {
    const [answer] = await rows(connection, `SELECT checkdigit_decide($1), checkdigit_is_valid($1), checkdigit_explain($1),
        checkdigit_sentence($1), checkdigit_compact($1), checkdigit_check_digit($1), checkdigit_complete($1)`, [blobValue(bytes)]);
    const text = utf8(bytes);
    const [[code, digit]] = text === null ? [[null, null]]
      : await rows(connection, 'SELECT checkdigit_decide($1), checkdigit_check_digit($1)', [text]);
    single.set(bytes, [...answer, code, digit]);
  }
  for (const [i, ...answer] of answers) {
    assert.deepEqual(answer, all[i] === null ? Array(9).fill(null) : single.get(all[i]), `row ${i}`);
  }
  assert.ok(answers.some(([, , , , , , digit]) => digit === null) && answers.some(([, , , , , , digit]) => digit === 9));
});

test('a text of ten million bytes', async () => {
  const [[code, sentence]] = await rows(connection,
    "SELECT checkdigit_decide(repeat('1', 10000000)), checkdigit_sentence(repeat(' ', 9999991) || '123456788')");
  assert.equal(code, 2);
  assert.equal(sentence, 'It is a valid number.');
});

test('a CHECK constraint refuses a wrong number, a generated column keeps answers, and a unique index refuses the same number twice', async () => {
  await connection.run(`CREATE TABLE members (number VARCHAR CHECK (checkdigit_is_valid(number)),
    code INTEGER GENERATED ALWAYS AS (checkdigit_decide(number)))`);
  await connection.run("INSERT INTO members (number) VALUES ('123456788'), (' 905180009')");
  await assert.rejects(connection.run("INSERT INTO members (number) VALUES ('123456789')"), /CHECK constraint failed/);
  assert.deepEqual(await rows(connection, "SELECT number, code FROM members WHERE checkdigit_compact(number) = '905180009'"),
    [[' 905180009', 0]]);
  // DuckDB's plans scan the table rather than read an index of an
  // expression, but a unique one holds every row to it: built from the
  // function's answers, it refuses the same number with other spaces.
  await connection.run('CREATE UNIQUE INDEX members_compact ON members (checkdigit_compact(number))');
  await assert.rejects(connection.run("INSERT INTO members (number) VALUES ('905180009  ')"),
    /Duplicate key "checkdigit_compact\(number\): 905180009"/);
  await connection.run("INSERT INTO members (number) VALUES ('900000005')");
});

test('a CSV file read in place is answered as the batch tool answers its lines', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'checkdigit-duckdb-'));
  try {
    const lines = [];
    for (const kind of ['valid', 'invalid', 'malformed']) {
      const [...made] = await rows(connection, `SELECT number FROM checkdigit_generate(30000, '${kind}', 5)`);
      // A line of the file holds no comma, quote or line break of its own.
      lines.push(...made.map(([number]) => number).filter((number) => !/[",\r\n]/.test(number) && number.trim() === number && number !== ''));
    }
    lines.push('012345675', '000000000');
    const path = join(folder, 'numbers.csv');
    writeFileSync(path, `number\n${lines.join('\n')}\n`);
    // The type is given: DuckDB would read nine digits as a BIGINT, which
    // loses a leading zero.
    const [[valid, invalid, malformed]] = await rows(connection, `SELECT count(*) FILTER (WHERE checkdigit_decide(number) = 0),
        count(*) FILTER (WHERE checkdigit_decide(number) = 1), count(*) FILTER (WHERE checkdigit_decide(number) = 2)
      FROM read_csv('${path}', header = true, columns = {'number': 'VARCHAR'}, quote = '', escape = '')`);
    // It exits with 2, for the malformed lines among them.
    const counted = spawnSync(process.env.CHECKDIGIT_BATCH, ['-c', path], { encoding: 'latin1' });
    assert.equal(counted.stdout, `valid ${valid}\ninvalid ${invalid}\nmalformed ${malformed + 1n}\n`, 'the header is malformed');
    assert.ok(valid > 30000n && invalid >= 30000n && malformed > 10000n);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('many threads, and many connections at once, give the answers of one', async () => {
  await connection.run(`CREATE TABLE made AS
    SELECT 'valid' AS kind, number FROM checkdigit_generate(400000, 'valid', 11) UNION ALL
    SELECT 'invalid', number FROM checkdigit_generate(400000, 'invalid', 11) UNION ALL
    SELECT 'malformed', number FROM checkdigit_generate(400000, 'malformed', 11)`);
  const query = `SELECT kind, count(*) FILTER (WHERE checkdigit_result = kind), count(DISTINCT explanation)
    FROM (SELECT kind, checkdigit_explain(number) AS explanation, explanation::JSON->>'result' AS checkdigit_result FROM made)
    GROUP BY kind ORDER BY kind`;
  await connection.run('SET threads = 1');
  const one = await rows(connection, query);
  assert.deepEqual(one.map(([kind, right]) => [kind, right]), [['invalid', 400000n], ['malformed', 400000n], ['valid', 400000n]]);
  await connection.run('SET threads = 8');
  const others = await Promise.all(Array.from({ length: 4 }, async () => rows(await instance.connect(), query)));
  for (const answer of [await rows(connection, query), ...others]) assert.deepEqual(answer, one);
});

test('its functions are every database extension\'s, and the README lists them all', async () => {
  const listed = readFileSync(new URL('../../testkit/sql_functions.txt', import.meta.url), 'latin1')
    .split('\n').filter((line) => line !== '' && !line.startsWith('#'));
  const functions = await rows(connection,
    "SELECT DISTINCT function_name FROM duckdb_functions() WHERE function_name LIKE 'checkdigit%' ORDER BY 1");
  assert.deepEqual(functions.map(([name]) => name), listed);
  const readme = readFileSync(new URL('../README.md', import.meta.url), 'utf8');
  assert.deepEqual(listed.filter((name) => !readme.includes(`\`${name}(`)), []);
});

test('DuckDB lists the extension, loaded, at the project\'s version', async () => {
  const [[loaded, version]] = await rows(connection,
    "SELECT loaded, extension_version FROM duckdb_extensions() WHERE extension_name = 'checkdigit'");
  assert.equal(loaded, true);
  assert.match(version, /^v\d+\.\d+\.\d+$/);
});
