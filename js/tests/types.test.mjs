// The types as a TypeScript user has them: tests/types/usage.ts compiles
// under tsc --strict --noEmit against the built package's declarations, and
// each of its @ts-expect-error lines fails to compile, as it must.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { dist } from './load.mjs';

const js = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const types = join(js, 'tests', 'types');

test('the declarations narrow as usage.ts relies on, under tsc --strict', () => {
  const folder = mkdtempSync(join(tmpdir(), 'ninecheck-types-'));
  try {
    // The package under test, wherever it was built.
    const config = join(folder, 'tsconfig.json');
    writeFileSync(config, JSON.stringify({
      extends: join(types, 'tsconfig.json'),
      compilerOptions: { paths: { ninecheck: [join(dist, 'index.d.ts')] } },
      files: [join(types, 'usage.ts')],
    }));
    const tsc = spawnSync(join(js, 'node_modules', '.bin', 'tsc'), ['-p', config], { encoding: 'utf8' });
    assert.equal(tsc.status, 0, tsc.stdout + tsc.stderr);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
