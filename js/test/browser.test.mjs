// The demo page in a real browser (Debian's chromium, headless, driven by
// playwright-core): a person types numbers into the field, and the page
// must say what is wrong and let the form be sent only when nothing is. A
// screenshot of the page goes to NINECHECK_SCREENSHOT.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

import { dist } from './load.mjs';

let server;
let browser;
let page;

before(async () => {
  server = spawn(process.execPath, [fileURLToPath(new URL('../demo/serve.mjs', import.meta.url)), '0'], {
    env: { ...process.env, NINECHECK_DIST: dist },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [address] = await once(server.stdout, 'data');
  // As root the browser's sandbox cannot start.
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  page = await browser.newPage();
  await page.goto(address.toString().trim());
});

after(async () => {
  await browser?.close();
  server?.kill();
});

async function typeNumber(text) {
  const field = page.locator('#number');
  await field.fill('');
  await field.pressSequentially(text, { delay: 10 });
  return {
    message: await page.locator('#message').textContent(),
    valid: await field.evaluate((element) => element.validity.valid),
  };
}

async function submit() {
  await page.locator('button[type=submit]').click();
  return page.locator('#sent').textContent();
}

test('a valid number is accepted and can be sent', async () => {
  assert.deepEqual(await typeNumber('123456788'), { message: 'Valid number.', valid: true });
  assert.equal(await submit(), 'Sent "123456788".');
  assert.deepEqual(await typeNumber('900000005'), { message: 'Valid number.', valid: true });
});

test('what is sent is the text that was checked, tabs and all', async () => {
  // A leading tab is part of a number (and "\t12345677" is valid); only the
  // spaces at either end go.
  const field = page.locator('#number');
  await field.fill('  \t12345677 ');
  assert.equal(await page.locator('#message').textContent(), 'Valid number.');
  assert.equal(await submit(), 'Sent "\\t12345677".');
});

test('a wrong check digit says which is expected, and blocks sending', async () => {
  assert.deepEqual(await typeNumber('123456789'), { message: 'The check digit is 9 and 8 was expected.', valid: false });
  assert.equal(await submit(), '');
  assert.deepEqual(await typeNumber('900000003'), { message: 'The check digit is 3 and 4 or 5 was expected.', valid: false });
});

test('a malformed number says what is wrong, as the person types', async () => {
  assert.deepEqual(await typeNumber('1234567'), { message: 'It has 7 characters, and a number has 9.', valid: false });
  assert.equal(await submit(), '');
  assert.deepEqual(await typeNumber('1234 5678'), { message: 'It is not integer text: reading stopped at character 5.', valid: false });
  await typeNumber('12345678');
  if (process.env.NINECHECK_SCREENSHOT) {
    await page.screenshot({ path: process.env.NINECHECK_SCREENSHOT });
  }
});
