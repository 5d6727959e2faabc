// A page that only decides: it imports `decide` alone, and so carries only
// the part of the package that decides.
import { decide } from 'ninecheck';

const numbers = ['123456788', '123456789', '900000003', ' 905180000 ', '1234', '12345678é'];
document.getElementById('answers').textContent = numbers.map((number) => decide(number)).join('\n');
