// The lint of the package's JavaScript: ESLint's recommended rules, over the
// source, its build and its tests, each in the globals of where it runs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['dist/', 'node_modules/', '.native/'] },
  js.configs.recommended,
  // A field left out by a rest pattern is a field dropped, not one forgotten.
  { rules: { 'no-unused-vars': ['error', { ignoreRestSiblings: true }] } },
  { files: ['**/*.js', '**/*.mjs'], languageOptions: { globals: { ...globals.node } } },
  { files: ['src/**/*.js', 'demo/**/*.js', 'tests/page/**/*.js'], languageOptions: { globals: { ...globals.browser } } },
  // The functions these tests hand to the browser run in the page.
  { files: ['tests/browser.test.mjs', 'tests/bundlers.test.mjs'], languageOptions: { globals: { ...globals.browser } } },
  { files: ['**/*.cjs'], languageOptions: { sourceType: 'commonjs', globals: { ...globals.node } } },
];
