// The README's SQL examples, run as written, each on one database file in
// turn, by the checker the SQLite and PostgreSQL pages use; and its Node.js
// module, as a user's.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const here = new URL('.', import.meta.url).pathname;

test('the README examples print what they say', () => {
  const folder = mkdtempSync(join(tmpdir(), 'checkdigit-duckdb-readme-'));
  try {
    const run = spawnSync('python3', [join(here, '../../testkit/readme_examples.py'), join(here, '../README.md'),
      process.execPath, join(here, 'run-sql.mjs'), join(folder, 'numbers.duckdb')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout + run.stderr);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('the README\'s module prints what its comments say', () => {
  const page = readFileSync(join(here, '../README.md'), 'utf8');
  const [, program] = page.match(/```js\n(.*?)```/s);
  const folder = mkdtempSync(join(tmpdir(), 'checkdigit-duckdb-module-'));
  try {
    // The page's path to the extension, from the top of the tree, and the
    // client where a user's npm install puts it.
    mkdirSync(join(folder, 'build/duck/duckdb'), { recursive: true });
    symlinkSync(process.env.CHECKDIGIT_DUCKDB_EXTENSION, join(folder, 'build/duck/duckdb/checkdigit.duckdb_extension'));
    symlinkSync(join(here, '../node_modules'), join(folder, 'node_modules'));
    writeFileSync(join(folder, 'page.mjs'), program);
    const run = spawnSync(process.execPath, ['page.mjs'], { cwd: folder, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const said = [...program.matchAll(/^console\.log\(.*\);\s+\/\/ (.*)$/gm)].map(([, comment]) => comment);
    assert.ok(said.length > 0);
    assert.deepEqual(run.stdout.trimEnd().split('\n'), said);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
