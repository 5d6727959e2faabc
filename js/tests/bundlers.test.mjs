// The package as front-end code takes it: installed from its packed tarball
// into a page's folder, bundled by Vite, webpack, esbuild and Rollup, each
// with its defaults, and each built page run in Debian's chromium, where it
// must show what the package answers in Node.js. Two pages: one that
// validates, and one that only decides, which must ship at most 5 KiB
// gzipped, since a bundler leaves out the parts a page does not import. The
// size each ships, gzipped, goes to the log.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { transformSync } from 'esbuild';
import { chromium } from 'playwright-core';

import { dist, ninecheck } from './load.mjs';

const js = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const bin = (name) => join(js, 'node_modules', '.bin', name);
const page = join(js, 'tests', 'page');
const numbers = ['123456788', '123456789', '900000003', ' 905180000 ', '1234', '12345678é'];
// Each page, by the folder of the page's package it is in: what it must
// show, and the most it may ship gzipped.
const pages = {
  '.': {
    expected: numbers.map((number) => {
      const checked = ninecheck.validate(number);
      return `${ninecheck.decide(number)} ${checked.isValid ? checked.compact : checked.error.message}`;
    }).join('\n'),
  },
  decide: { expected: numbers.map((number) => ninecheck.decide(number)).join('\n'), most: 5 * 1024 },
};

// Each bundler, run in the page's folder, where it writes out-NAME/.
// Rollup's defaults do not minify and keep every comment of the package's
// source, so its script is measured as a production build ships it,
// minified (by esbuild's minifier); the others' are measured as written.
const minifiedFirst = new Set(['rollup']);
const bundlers = {
  vite: () => [bin('vite'), ['build', '--outDir', 'out-vite', '--logLevel', 'warn']],
  webpack: () => [bin('webpack'), ['./main.js', '--output-path', 'out-webpack', '--mode', 'production',
    '--output-filename', 'bundle.js', '--no-stats']],
  esbuild: () => [bin('esbuild'), ['main.js', '--bundle', '--outfile=out-esbuild/bundle.js', '--log-level=warning']],
  rollup: (folder) => {
    writeFileSync(join(folder, 'rollup.config.mjs'),
      `import resolve from ${JSON.stringify(join(js, 'node_modules', '@rollup', 'plugin-node-resolve', 'dist', 'es', 'index.js'))};\n` +
      "export default { input: 'main.js', output: { file: 'out-rollup/bundle.js', format: 'es' }, plugins: [resolve()] };\n");
    return [bin('rollup'), ['--config', 'rollup.config.mjs', '--silent']];
  },
};

let app;
let server;
let browser;
// The folder the server serves as its root: each bundler's output in turn,
// since a built page may name its scripts from the root.
let root;

before(async () => {
  const work = mkdtempSync(join(tmpdir(), 'ninecheck-bundlers-'));
  app = join(work, 'app');
  mkdirSync(app);
  const tarball = execFileSync('npm', ['pack', '--silent', dist], { cwd: work, encoding: 'utf8' }).trim();
  cpSync(page, app, { recursive: true });
  // Every page is the same page, with a script of its own beside it.
  for (const folder of Object.keys(pages)) cpSync(join(page, 'index.html'), join(app, folder, 'index.html'));
  writeFileSync(join(app, 'package.json'), JSON.stringify({ name: 'page', private: true, type: 'module' }));
  execFileSync('npm', ['install', '--offline', '--no-audit', '--no-fund', join(work, tarball)], { cwd: app, stdio: 'ignore' });
  server = createServer((request, response) => {
    const path = join(root, decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    try {
      const types = { '.html': 'text/html', '.js': 'text/javascript' };
      const body = readFileSync(path.endsWith('/') ? join(path, 'index.html') : path);
      response.writeHead(200, { 'Content-Type': `${types[extname(path) || '.html'] ?? 'application/octet-stream'}; charset=utf-8` });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (app) rmSync(dirname(app), { recursive: true, force: true });
});

for (const [name, command] of Object.entries(bundlers)) {
  for (const [pageFolder, { expected, most = Infinity }] of Object.entries(pages)) {
    const which = pageFolder === '.' ? 'a page' : `a page in ${pageFolder}/`;
    test(`${which} bundled by ${name} shows the package's answers in chromium`, async () => {
      const folder = join(app, pageFolder);
      const [program, args] = command(folder);
      execFileSync(program, args, { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
      const out = join(folder, `out-${name}`);
      if (name !== 'vite') {
        // These write a script alone; the page runs it once the body is there.
        writeFileSync(join(out, 'index.html'), '<!doctype html><html lang="en"><head><meta charset="utf-8">' +
          '<title>ninecheck, bundled</title></head><body><pre id="answers"></pre>' +
          `<script${name === 'rollup' ? ' type="module"' : ''} src="./bundle.js"></script></body></html>`);
      }
      const scripts = readdirSync(out, { recursive: true }).filter((file) => file.endsWith('.js'));
      const shipped = scripts.reduce((total, file) => {
        const script = readFileSync(join(out, file), 'utf8');
        const measured = minifiedFirst.has(name) ? transformSync(script, { minify: true }).code : script;
        return total + gzipSync(measured, { level: 9 }).length;
      }, 0);
      const how = minifiedFirst.has(name) ? ' minified and' : '';
      console.log(`# ${name}, ${which}: ${scripts.length} script(s), ${shipped} bytes${how} gzipped`);
      assert.ok(shipped <= most, `${shipped} bytes gzipped, more than ${most}`);
      const tab = await browser.newPage();
      const errors = [];
      tab.on('pageerror', (error) => errors.push(error.message));
      root = out;
      await tab.goto(`http://127.0.0.1:${server.address().port}/`);
      await tab.waitForFunction(() => document.getElementById('answers').textContent !== '', null, { timeout: 10000 })
        .catch(() => {});
      assert.deepEqual(errors, []);
      assert.equal(await tab.locator('#answers').textContent(), expected);
      await tab.close();
    });
  }
}
