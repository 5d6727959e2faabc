// The built package under test: NINECHECK_DIST (the build's output folder),
// as `import` and as `require()` load it.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const dist = resolve(process.env.NINECHECK_DIST ?? 'dist');
export const ninecheck = await import(pathToFileURL(resolve(dist, 'index.js')).href);
export const required = createRequire(import.meta.url)(resolve(dist, 'index.cjs'));
