// The built package under test: NINECHECK_DIST (the build's output folder),
// as `import` loads it in a bundler (its modules) and in Node.js (linked into
// one), and as `require()` loads it.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const dist = resolve(process.env.NINECHECK_DIST ?? 'dist');
export const ninecheck = await import(pathToFileURL(resolve(dist, 'index.js')).href);
export const linked = await import(pathToFileURL(resolve(dist, 'node.js')).href);
export const required = createRequire(import.meta.url)(resolve(dist, 'index.cjs'));
// Each way the package is loaded, which must all answer alike.
export const forms = [['import', ninecheck], ['import in Node.js', linked], ['require()', required]];
