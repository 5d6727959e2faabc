// The built package under test: NINECHECK_DIST (the build's output folder).
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const dist = resolve(process.env.NINECHECK_DIST ?? 'dist');
export const ninecheck = await import(pathToFileURL(resolve(dist, 'index.js')).href);
