// A page of a package user's: it imports the package by its name, as a
// bundler resolves it, and shows what a few numbers are, one a line.
import { decide, validate } from 'ninecheck';

const numbers = ['123456788', '123456789', '900000003', ' 905180000 ', '1234', '12345678é'];
document.getElementById('answers').textContent = numbers
  .map((number) => {
    const checked = validate(number);
    return `${decide(number)} ${checked.isValid ? checked.compact : checked.error.message}`;
  })
  .join('\n');
