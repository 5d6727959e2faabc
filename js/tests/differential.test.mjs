// The package against the native library, through checkdigit-batch --json
// (the library's Explain of each line): a million random texts, every number
// at both edges of the shifted block, and every sign and prefix form.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { ninecheck } from './load.mjs';

// A small, seeded generator, so that every run sweeps the same texts.
function generator(seed) {
  let state = seed >>> 0;
  return (below) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * below);
  };
}

// Characters of every kind the rule tells apart, non-ASCII ones among them;
// no line end, so that each text is one line of the batch tool.
const ALPHABET = [...'0123456789 \t+-$xX%&aAfFgz\0', 'é', '€', '𝄞'];

function randomTexts(count) {
  const next = generator(20261216);
  const texts = [];
  for (let index = 0; index < count; ++index) {
    // Mostly around nine characters, where the rule has most to say.
    const length = next(4) === 0 ? next(14) : 7 + next(5);
    let text = '';
    for (let character = 0; character < length; ++character) {
      text += next(3) === 0 ? ALPHABET[next(ALPHABET.length)] : String(next(10));
    }
    texts.push(text);
  }
  return texts;
}

function blockEdges() {
  const texts = [];
  for (const edge of [900000004, 905180009]) {
    for (let value = edge - 30; value <= edge + 30; ++value) texts.push(String(value));
  }
  for (const head of ['90000000', '90518000', '90000001', '90518001', '89999999', '90518099']) {
    for (let digit = 0; digit <= 9; ++digit) texts.push(head + digit);
  }
  return texts;
}

function prefixForms() {
  const next = generator(7);
  const texts = [];
  for (const blanks of ['', '\t', '\t ', ' ']) {
    for (const sign of ['', '+', '-']) {
      for (const prefix of ['', '$', 'x', 'X', '%', '&', '0x', '0X']) {
        const start = blanks + sign + prefix;
        for (let sample = 0; sample < 200; ++sample) {
          let text = start;
          while (text.length < 9) text += '0178aFz'[next(7)];
          texts.push(text, ` ${text} `);
        }
      }
    }
  }
  return texts;
}

function nativeExplanations(texts) {
  const folder = mkdtempSync(join(tmpdir(), 'ninecheck-'));
  try {
    const file = join(folder, 'texts.txt');
    writeFileSync(file, texts.join('\n') + '\n', 'utf8');
    // Its status is the worst result, 0 to 2.
    const batch = spawnSync(process.env.CHECKDIGIT_BATCH, ['--json', file],
      { maxBuffer: 1 << 30, encoding: 'utf8' });
    assert.ok(batch.status >= 0 && batch.status <= 2, batch.stderr);
    return batch.stdout.trimEnd().split('\n').map((line) => {
      const { file: _file, line: _line, input: _input, ...explanation } = JSON.parse(line);
      return explanation;
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

for (const [name, texts] of [
  ['a million random texts', randomTexts(1_000_000)],
  ['every number at the edges of the block', blockEdges()],
  ['every sign and prefix form', prefixForms()],
]) {
  test(`${name} are answered as the native library answers them`, () => {
    const native = nativeExplanations(texts);
    assert.equal(native.length, texts.length);
    const codes = ninecheck.decideMany(texts);
    let mismatches = 0;
    for (let index = 0; index < texts.length; ++index) {
      const explained = ninecheck.explain(texts[index]);
      if (codes[index] !== native[index].code || JSON.stringify(explained) !== JSON.stringify(native[index])) {
        if (++mismatches <= 5) {
          assert.fail(`${JSON.stringify(texts[index])}: ${JSON.stringify(explained)}, native ${JSON.stringify(native[index])}`);
        }
      }
    }
    assert.equal(mismatches, 0);
  });
}
