// Runs one SQL statement on a database file, the extension loaded, and
// prints each row of its answer on a line, the values parted by '|' and NULL
// as NULL, as the README's examples show them; an error goes to standard
// error, and the exit status is then 1. It runs in the database's folder,
// where a file the statement names is.
//
//   node run-sql.mjs DATABASE STATEMENT
import { basename, dirname } from 'node:path';
import { connect } from './connect.mjs';

const [database, statement] = process.argv.slice(2);
process.chdir(dirname(database));
const { instance, connection } = await connect(basename(database));
try {
  const reader = await connection.runAndReadAll(statement);
  for (const row of reader.getRows()) {
    console.log(row.map((value) => (value === null ? 'NULL' : String(value))).join('|'));
  }
} catch (error) {
  console.error(error.message.split('\n')[0]);
  process.exitCode = 1;
} finally {
  instance.closeSync();
}
