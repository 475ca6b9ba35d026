// The on-screen keypad of touch devices: big keys for what the programs read (digits, a
// point, signs, a blank, erase, Enter), a key that answers a key wait, and a field for the
// device's own keyboard whose text reaches the program whole, on Enter, as if typed there.

// Keys whose text is no character to show on them.
const NAMED = { cancella: '\x7f', invio: '\r' };

export class Keypad {
  // type(text): typed into the program's line, as the keyboard types;
  // anyKey(): the Tasto key, one key press for a key wait;
  // keyWaiting(): whether the program waits for a single key now.
  constructor(element, { type, anyKey, keyWaiting }) {
    this.element = element;
    this.anyKeyButton = element.querySelector('[data-tasto]');
    this.field = element.querySelector('#campo');
    this.fieldForm = element.querySelector('#campo-modulo');
    this.toggle = element.querySelector('#apri-campo');
    element.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button || !element.contains(button)) return;
      if (button.dataset.tasto !== undefined) anyKey();
      else if (button.dataset.key !== undefined) type(NAMED[button.dataset.key] ?? button.dataset.key);
    });
    this.toggle.addEventListener('click', () => this.showField(this.fieldForm.hidden));
    // The field's text goes to the line only when it is complete: the device's keyboard
    // composes words, and a composition never reaches the terminal. At a key wait Enter is
    // the key, and the text waits in the field for the next question.
    this.fieldForm.addEventListener('submit', (event) => {
      event.preventDefault();
      if (keyWaiting()) {
        anyKey();
        return;
      }
      type(`${this.field.value}\r`);
      this.field.value = '';
    });
  }

  // Opens the field and its keyboard, or closes both. With the field open the keypad's own
  // keys step aside, so that the terminal stays in sight above the device's keyboard.
  showField(shown) {
    this.fieldForm.hidden = !shown;
    this.element.classList.toggle('campo-aperto', shown);
    this.toggle.setAttribute('aria-expanded', String(shown));
    if (shown) this.field.focus();
    else this.field.blur();
  }

  fieldOpen() {
    return !this.fieldForm.hidden;
  }

  focusField() {
    this.field.focus();
  }

  // The program waits for a key: the Tasto key says so.
  keyAwaited(on) {
    this.anyKeyButton.classList.toggle('atteso', on);
  }
}
