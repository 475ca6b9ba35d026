// The page terminal's line discipline, as a terminal driver does it on Linux: typed text is
// echoed and edited as a line until Enter hands it to the program; in the key-wait mode every
// key goes to the program at once and nothing is echoed.

const encoder = new TextEncoder();

const ENTER = new Set(['\r', '\n']);
const ERASE = new Set(['\x7f', '\b']);
const KILL_LINE = '\x15';  // Ctrl-U
const ERASE_WORD = '\x17'; // Ctrl-W
const INTERRUPT = '\x03';  // Ctrl-C
const END = '\x04';        // Ctrl-D

export class LineDiscipline {
  // echo(text): to the screen; deliver(bytes): to the program's input; interrupt(): Ctrl-C,
  // which ends the program; end(): Ctrl-D on an empty line, the end of its input.
  constructor({ echo, deliver, interrupt = () => {}, end = () => {} }) {
    this.echo = echo;
    this.deliver = deliver;
    this.interrupt = interrupt;
    this.end = end;
    this.line = []; // the characters of the line being typed
  }

  // What one key press (or a paste) typed. `keyMode` is the program's mode at that moment.
  type(data, keyMode) {
    if (keyMode) {
      if (data === INTERRUPT) return this.interruptNow();
      this.deliver(encoder.encode(data));
      return;
    }
    // Cursor keys, function keys and the like do nothing to a line.
    if (data.startsWith('\x1b')) return;
    for (const c of data) this.typeCharacter(c);
  }

  // The program went into the key-wait mode: the line typed so far becomes readable, as when
  // a terminal leaves line editing.
  flush() {
    if (this.line.length === 0) return;
    this.deliver(encoder.encode(this.line.join('')));
    this.line = [];
  }

  typeCharacter(c) {
    if (ENTER.has(c)) {
      this.echo('\r\n');
      this.deliver(encoder.encode(this.line.join('') + '\n'));
      this.line = [];
    } else if (ERASE.has(c)) {
      this.eraseBack(1);
    } else if (c === KILL_LINE) {
      this.eraseBack(this.line.length);
    } else if (c === ERASE_WORD) {
      let count = 0;
      while (count < this.line.length && this.line[this.line.length - 1 - count] === ' ') ++count;
      while (count < this.line.length && this.line[this.line.length - 1 - count] !== ' ') ++count;
      this.eraseBack(count);
    } else if (c === INTERRUPT) {
      this.interruptNow();
    } else if (c === END) {
      if (this.line.length === 0) {
        this.end();
      } else {
        this.flush();
      }
    } else if (c === '\t') {
      this.typeCharacter(' '); // a blank like any other; one column to erase
    } else if (c >= ' ' && c !== '\x7f' && !(c >= '\x80' && c < '\xa0')) {
      this.line.push(c);
      this.echo(c);
    }
  }

  eraseBack(count) {
    count = Math.min(count, this.line.length);
    if (count === 0) return;
    this.line.length -= count;
    this.echo('\b \b'.repeat(count));
  }

  interruptNow() {
    this.echo('^C');
    this.line = [];
    this.interrupt();
  }
}
