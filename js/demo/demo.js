// The form checks the number as it is typed, with the browser's own
// constraint validation: while the number is not valid the field carries a
// custom validity message, so the form cannot be sent. The form is
// novalidate: the page says what is wrong beside the field, so the
// browser's bubble, which would repeat it over the message, is not shown.
import { compact, explain, validate } from './ninecheck/index.js';

const form = document.getElementById('member');
const field = document.getElementById('number');
const message = document.getElementById('message');
const sent = document.getElementById('sent');

// What is wrong with the number, in the library's sentence; empty when
// nothing is.
function wrongWith(text) {
  const { isValid, error } = validate(text);
  return isValid ? '' : error.message;
}

function check() {
  const wrong = wrongWith(field.value);
  field.setCustomValidity(wrong);
  field.classList.toggle('touched', field.value !== '');
  // A valid number is told in the library's sentence too.
  message.textContent = wrong || explain(field.value).sentence;
  message.classList.toggle('wrong', wrong !== '' && field.value !== '');
  message.classList.toggle('right', wrong === '');
}

// The page's prompt stands until the first keystroke; from then on the
// message says what is wrong with what is typed.
field.addEventListener('input', () => {
  sent.textContent = '';
  check();
});
form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (!field.checkValidity()) {
    // Nothing is sent: the message says why, and the field is where to mend it.
    check();
    field.focus();
    return;
  }
  // The page only says what it would send: the number that was checked,
  // without the spaces the check trims (a tab is part of the number, and
  // shown as one).
  sent.textContent = `Sent ${JSON.stringify(compact(field.value))}.`;
});
// The empty field is not valid, though nothing is said of it yet.
field.setCustomValidity(wrongWith(field.value));
