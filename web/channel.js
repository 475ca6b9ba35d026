// The channel between the page and the program's worker (and, at the end, the same where the
// page has no shared memory): typed bytes in a ring of shared memory, with the key-wait mode, the terminal's size and the end of input beside them, and
// the count of output the terminal has shown. The page writes and never waits; the worker
// blocks in Atomics.wait, for input and when its output runs too far ahead of the terminal.
(function (root) {
  'use strict';

  // Int32 slots ahead of the ring.
  const WRITTEN = 0;  // bytes ever written (the page)
  const READ = 1;     // bytes ever read (the worker)
  const CLOSED = 2;   // 1 once the page has closed the program's input
  const KEY_MODE = 3; // 1 while the program waits for a single key
  const COLUMNS = 4;
  const ROWS = 5;
  const SENT = 6;     // output bytes the worker has posted
  const SHOWN = 7;    // of those, the bytes the terminal has drawn; the worker waits on this slot
  const WAITING = 8;  // 1 while the worker waits for input with no time limit
  const CHANGED = 9;  // moved on by every write and by the close: the worker waits on this slot
  const SLOTS = 10;
  const RING = 1 << 16;
  const MASK = RING - 1;
  // The counters run on past 2^31 and wrap; differences and ring positions are taken in 32-bit
  // arithmetic (`| 0`, `& MASK`), which stays right across the wrap.
  // Output posted but not drawn yet, at most: a table of millions of rows then costs the page
  // no more memory than this, and the program waits for the terminal.
  const AHEAD = 1 << 22;

  class InputChannel {
    // How far the output may run ahead of the terminal (the tests read it).
    static AHEAD = AHEAD;

    // A new channel's memory, to be handed to the worker.
    static create(columns, rows) {
      const memory = new SharedArrayBuffer(SLOTS * 4 + RING);
      const channel = new InputChannel(memory);
      channel.resize(columns, rows);
      return channel;
    }

    // `waits`, on the worker's side: called as the worker starts to wait for input with no time
    // limit, so that the page can tell (page.js shows it), since the memory tells it nothing.
    constructor(memory, waits = () => {}) {
      this.memory = memory;
      this.waits = waits;
      this.slots = new Int32Array(memory, 0, SLOTS);
      this.ring = new Uint8Array(memory, SLOTS * 4, RING);
    }

    // Page side. False when the bytes do not fit the room left: the program is not reading.
    write(bytes) {
      const written = Atomics.load(this.slots, WRITTEN);
      const read = Atomics.load(this.slots, READ);
      if (Atomics.load(this.slots, CLOSED) || bytes.length > RING - ((written - read) | 0)) {
        return false;
      }
      for (let i = 0; i < bytes.length; ++i) this.ring[(written + i) & MASK] = bytes[i];
      Atomics.store(this.slots, WRITTEN, written + bytes.length);
      this.#changed();
      return true;
    }

    close() {
      Atomics.store(this.slots, CLOSED, 1);
      this.#changed();
    }

    // What the worker waits on moves on, so that a write or the close that comes after its last
    // look and before its wait is not missed: the wait then returns at once.
    #changed() {
      Atomics.add(this.slots, CHANGED, 1);
      Atomics.notify(this.slots, CHANGED);
    }

    resize(columns, rows) {
      Atomics.store(this.slots, COLUMNS, columns);
      Atomics.store(this.slots, ROWS, rows);
    }

    keyMode() {
      return Atomics.load(this.slots, KEY_MODE) === 1;
    }

    // Page side: whether the program waits for input now with no time limit, has read every
    // byte written to it, and has had all its output drawn, so that what the terminal shows
    // is what it waits on. The flag alone is not enough: it stays set after a write until the
    // worker wakes. Only the page writes and draws, so while it asks, the counts it compares
    // can only move on the worker's side, and in this order each answer holds when given.
    waiting() {
      return (
        !this.closed() &&
        Atomics.load(this.slots, READ) === Atomics.load(this.slots, WRITTEN) &&
        Atomics.load(this.slots, WAITING) === 1 &&
        Atomics.load(this.slots, SENT) === Atomics.load(this.slots, SHOWN)
      );
    }

    shown(count) {
      Atomics.add(this.slots, SHOWN, count);
      Atomics.notify(this.slots, SHOWN);
    }

    // Worker side: up to buffer.length bytes; how many, 0 when `milliseconds` passed first
    // (a negative time waits for ever), -1 once the input is closed and everything is read.
    read(buffer, milliseconds) {
      const deadline = milliseconds < 0 ? Infinity : Date.now() + milliseconds;
      for (;;) {
        const changes = Atomics.load(this.slots, CHANGED);
        const written = Atomics.load(this.slots, WRITTEN);
        const read = Atomics.load(this.slots, READ);
        if (written !== read) {
          const count = Math.min(buffer.length, (written - read) | 0);
          for (let i = 0; i < count; ++i) buffer[i] = this.ring[(read + i) & MASK];
          Atomics.store(this.slots, READ, read + count);
          return count;
        }
        if (Atomics.load(this.slots, CLOSED)) return -1;
        const left = deadline - Date.now();
        if (left <= 0) return 0;
        if (left === Infinity) {
          Atomics.store(this.slots, WAITING, 1);
          this.waits();
        }
        Atomics.wait(this.slots, CHANGED, changes, left === Infinity ? undefined : left);
        Atomics.store(this.slots, WAITING, 0);
      }
    }

    // Counts output just posted, and waits while the terminal is too far behind; false when
    // the input is closed meanwhile (nobody is looking any more).
    sent(count) {
      const sent = (Atomics.add(this.slots, SENT, count) + count) | 0;
      for (;;) {
        if (this.closed()) return false;
        const shown = Atomics.load(this.slots, SHOWN);
        if (((sent - shown) | 0) <= AHEAD) return true;
        Atomics.wait(this.slots, SHOWN, shown, 100);
      }
    }

    setKeyMode(on) {
      Atomics.store(this.slots, KEY_MODE, on ? 1 : 0);
    }

    closed() {
      return Atomics.load(this.slots, CLOSED) === 1;
    }

    columns() {
      return Atomics.load(this.slots, COLUMNS);
    }

    rows() {
      return Atomics.load(this.slots, ROWS);
    }
  }

  // The same channel where the page has no shared memory: messages on a port of their own,
  // for the programs built to wait without blocking (web/asyncify.js), whose worker takes them
  // while the program waits. The page keeps what the worker last said of its state; the worker
  // says it when it reads, when it starts to wait with no time limit, and when the key-wait
  // mode changes. The page side has InputChannel's page methods, the worker side
  // (PostedChannel.Worker) its worker methods, which may answer with a promise.
  class PostedChannel {
    static AHEAD = AHEAD;

    static create(columns, rows) {
      const ports = new MessageChannel();
      const channel = new PostedChannel(ports.port1);
      channel.remote = ports.port2; // to be handed to the worker
      channel.resize(columns, rows);
      return channel;
    }

    constructor(port) {
      this.port = port;
      this.written = 0;
      this.drawn = 0;
      this.ended = false;
      this.state = { read: 0, waiting: false, sent: 0, keyMode: false };
      this.onchange = null; // called when the worker has said its state
      port.onmessage = (event) => {
        this.state = event.data;
        this.onchange?.();
      };
    }

    write(bytes) {
      if (this.ended || bytes.length > RING - (this.written - this.state.read)) return false;
      this.written += bytes.length;
      this.port.postMessage({ bytes });
      return true;
    }

    close() {
      this.ended = true;
      this.port.postMessage({ closed: true });
    }

    resize(columns, rows) {
      this.port.postMessage({ columns, rows });
    }

    keyMode() {
      return this.state.keyMode;
    }

    // As InputChannel's: the worker said it waits, after reading every byte written, and every
    // byte it said it had posted is drawn.
    waiting() {
      return !this.ended && this.state.waiting && this.state.read === this.written &&
        this.state.sent === this.drawn;
    }

    shown(count) {
      this.drawn += count;
      this.port.postMessage({ shown: this.drawn });
    }

    closed() {
      return this.ended;
    }
  }

  PostedChannel.Worker = class {
    constructor(port) {
      this.port = port;
      this.input = []; // byte arrays, the first one partly read up to `offset`
      this.offset = 0;
      this.read_ = 0;
      this.sent_ = 0;
      this.shown_ = 0;
      this.ended = false;
      this.keyMode_ = false;
      this.size = { columns: 0, rows: 0 };
      this.wake = null; // the pending read's or write's, called at every message
      port.onmessage = (event) => {
        const message = event.data;
        if (message.bytes) this.input.push(message.bytes);
        if (message.closed) this.ended = true;
        if ('columns' in message) this.size = { columns: message.columns, rows: message.rows };
        if ('shown' in message) this.shown_ = message.shown;
        this.wake?.();
      };
    }

    say(waiting) {
      this.port.postMessage({ read: this.read_, waiting, sent: this.sent_, keyMode: this.keyMode_ });
    }

    // What is there to read now: how many bytes, -1 once the input is closed, null for none.
    take(buffer) {
      if (this.input.length === 0) return this.ended ? -1 : null;
      let count = 0;
      while (count < buffer.length && this.input.length) {
        const bytes = this.input[0];
        const part = Math.min(buffer.length - count, bytes.length - this.offset);
        buffer.set(bytes.subarray(this.offset, this.offset + part), count);
        count += part;
        this.offset += part;
        if (this.offset === bytes.length) {
          this.input.shift();
          this.offset = 0;
        }
      }
      this.read_ += count;
      this.say(false);
      return count;
    }

    // As InputChannel's read, a promise when nothing is there yet. Even with no time to wait
    // it lets the worker take the messages already posted, as shared memory would show them.
    read(buffer, milliseconds) {
      const now = this.take(buffer);
      if (now !== null) return now;
      if (milliseconds < 0) this.say(true);
      return new Promise((resolve) => {
        const done = (answer) => {
          clearTimeout(timer);
          this.wake = null;
          resolve(answer);
        };
        const timer = milliseconds < 0 ? undefined
          : setTimeout(() => done(this.take(buffer) ?? 0), milliseconds);
        this.wake = () => {
          const answer = this.take(buffer);
          if (answer !== null) done(answer);
        };
      });
    }

    // True, or a promise of it once the terminal has caught up; false when the input is closed.
    sent(count) {
      this.sent_ += count;
      const caughtUp = () => this.ended || this.sent_ - this.shown_ <= AHEAD;
      if (caughtUp()) return !this.ended;
      return new Promise((resolve) => {
        this.wake = () => {
          if (!caughtUp()) return;
          this.wake = null;
          resolve(!this.ended);
        };
      });
    }

    setKeyMode(on) {
      this.keyMode_ = on;
      this.say(false);
    }

    closed() {
      return this.ended;
    }

    columns() {
      return this.size.columns;
    }

    rows() {
      return this.size.rows;
    }
  };

  root.InputChannel = InputChannel;
  root.PostedChannel = PostedChannel;
})(globalThis);
