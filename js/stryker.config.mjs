// Mutation testing of the package's JavaScript by Stryker: each mutant of
// src/ (but layout.js, which write_layouts.cpp writes) is put into the
// package's modules, beside the WebAssembly modules that NINECHECK_WASM
// holds (a built dist/), and the suites of the package's own contract run
// on them. tools/mutants.py reads the JSON report, NINECHECK_MUTATION_REPORT.
const suites = ['cases', 'api', 'schema', 'readme'].map((suite) => `tests/${suite}.test.mjs`).join(' ');

export default {
  mutate: ['src/*.js', '!src/layout.js'],
  testRunner: 'command',
  // Each run writes the modules into a folder of its own, so that no process
  // of a run before it (one Stryker stopped on a timeout) can be writing them
  // while the suites import them.
  commandRunner: {
    command: `out=$(mktemp -d "$PWD/dist.XXXXXX") && cp "$NINECHECK_WASM"/*.wasm "$out"/ && node package.mjs "$out" && NINECHECK_DIST="$out" node --test ${suites}; status=$?; rm -rf "$out"; exit $status`,
  },
  coverageAnalysis: 'off',
  concurrency: 12,
  reporters: ['clear-text', 'json'],
  jsonReporter: { fileName: process.env.NINECHECK_MUTATION_REPORT ?? 'reports/mutation/mutation.json' },
  tempDirName: process.env.NINECHECK_MUTATION_TMP ?? '.stryker-tmp',
  cleanTempDir: 'always',
};
