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
// What the page said on its console, and the requests it could not get.
const complaints = [];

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
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') complaints.push(message.text());
  });
  page.on('pageerror', (error) => complaints.push(error.message));
  page.on('response', (response) => {
    if (response.status() >= 400) complaints.push(`${response.status()} ${response.url()}`);
  });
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

test('the prompt stands until the first keystroke, and the empty field cannot be sent', async () => {
  assert.equal(await page.locator('#message').textContent(), 'Type the number, check digit last.');
  assert.equal(await page.locator('#number').evaluate((element) => element.validity.valid), false);
  assert.equal(await submit(), '');
  await page.locator('#number').pressSequentially('1');
  assert.equal(await page.locator('#message').textContent(), 'It has 1 character, and a number has 9.');
});

test('a busy port is one line that says which and how to choose another', async () => {
  const port = new URL(await page.url()).port;
  const demo = spawn(process.execPath, [fileURLToPath(new URL('../demo/serve.mjs', import.meta.url)), port],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  demo.stderr.on('data', (chunk) => { said += chunk; });
  const [status] = await once(demo, 'exit');
  assert.equal(status, 1);
  assert.equal(said, `demo: port ${port} is in use; choose another: npm run demo -- PORT\n`);
});

test('a valid number is accepted and can be sent', async () => {
  assert.deepEqual(await typeNumber('123456788'), { message: 'It is a valid number.', valid: true });
  assert.equal(await submit(), 'Sent "123456788".');
  assert.deepEqual(await typeNumber('900000005'), { message: 'It is a valid number.', valid: true });
});

test('what is sent is the text that was checked, tabs and all', async () => {
  // A leading tab is part of a number (and "\t12345677" is valid); only the
  // spaces at either end go.
  const field = page.locator('#number');
  await field.fill('  \t12345677 ');
  assert.equal(await page.locator('#message').textContent(), 'It is a valid number.');
  assert.equal(await submit(), 'Sent "\\t12345677".');
});

test('a wrong check digit says which is expected, and blocks sending', async () => {
  assert.deepEqual(await typeNumber('123456789'), { message: 'The check digit is 9 and 8 was expected.', valid: false });
  assert.equal(await submit(), '');
  // The message beside the field says why, and no bubble of the browser's
  // repeats it over the message: the form is checked by the page.
  assert.equal(await page.locator('#message').textContent(), 'The check digit is 9 and 8 was expected.');
  assert.equal(await page.evaluate(() => [document.activeElement.id, document.forms.member.noValidate].join()), 'number,true');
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

test('the page fits a phone 320 px wide and a screen 1280 px wide, with nothing to scroll sideways', async () => {
  for (const width of [320, 380, 1280]) {
    await page.setViewportSize({ width, height: 700 });
    const [scrolled, card] = await page.evaluate(() => [
      document.documentElement.scrollWidth, document.querySelector('main').getBoundingClientRect().right]);
    assert.ok(scrolled <= width && card <= width, `${width} px: the page is ${scrolled} px wide, the card ends at ${card}`);
  }
});

test('the console is clean: no error, no warning and no request that failed', () => {
  assert.deepEqual(complaints, []);
});

test('stopping npm run demo stops its server', async () => {
  const here = fileURLToPath(new URL('..', import.meta.url));
  const npm = spawn('npm', ['run', 'demo', '--', '0'], { cwd: here, stdio: ['ignore', 'pipe', 'inherit'] });
  let printed = '';
  for await (const chunk of npm.stdout) {
    printed += chunk;
    if (/http:\/\/127\.0\.0\.1:\d+\//.test(printed)) break;
  }
  const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(printed)[0];
  assert.equal((await fetch(address)).status, 200);
  npm.kill('SIGTERM');
  await once(npm, 'exit');
  await assert.rejects(fetch(address), 'the server is gone with npm');
});
