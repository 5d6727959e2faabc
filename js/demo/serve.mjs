// Serves the demo page on 127.0.0.1 with the built package beside it:
//   node demo/serve.mjs [PORT]      (default 8080; 0 takes any free port)
//   npm run demo -- PORT            (the same, after building the package)
// It prints the page's address, or one line saying that the port is taken.
// NINECHECK_DIST names the built package (default dist/).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const demo = dirname(fileURLToPath(import.meta.url));
const dist = resolve(process.env.NINECHECK_DIST ?? join(demo, '..', 'dist'));
const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
};

// The file for a path: the package under /ninecheck/, the demo elsewhere;
// nothing outside those two folders.
function fileFor(path) {
  const [root, rest] = path.startsWith('/ninecheck/')
    ? [dist, path.slice('/ninecheck/'.length)]
    : [demo, path === '/' ? 'index.html' : path.slice(1)];
  const file = normalize(join(root, rest));
  return file.startsWith(root + '/') ? file : null;
}

const server = createServer(async (request, response) => {
  const file = fileFor(new URL(request.url, 'http://localhost').pathname);
  try {
    if (file === null) throw new Error('outside');
    const body = await readFile(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain' });
    response.end('not found\n');
  }
});
const port = Number(process.argv[2] ?? 8080);
server.on('error', (error) => {
  const why = error.code === 'EADDRINUSE' ? 'is in use' : `cannot be used (${error.code ?? error.message})`;
  console.error(`demo: port ${port} ${why}; choose another: npm run demo -- PORT`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
