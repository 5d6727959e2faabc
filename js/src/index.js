// ninecheck: the check digits of nine-digit numbers, answered by the
// checkdigit library's C interface compiled to WebAssembly, in Node.js and in
// browsers. A string is read as its UTF-8 bytes, exactly as the checkdigit
// program reads its argument's bytes.
//
// Each part is a module of its own with a WebAssembly module of its own: a
// bundler leaves out the parts a page does not import (the package has no
// side effects), so a page that only decides carries no generator and no
// sentences.
export * from './decide.js';
export * from './validate.js';
export * from './generate.js';
