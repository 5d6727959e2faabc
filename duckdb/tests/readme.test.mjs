// The README's SQL examples, run as written, each on one database file in
// turn, by the checker the SQLite and PostgreSQL pages use.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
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
