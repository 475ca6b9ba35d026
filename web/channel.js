// The channel between the page and the program's worker: typed bytes in a ring of shared
// memory, with the key-wait mode, the terminal's size and the end of input beside them, and
// the count of output the terminal has shown. The page writes and never waits; the worker
// blocks in Atomics.wait, for input and when its output runs too far ahead of the terminal.
(function (root) {
  'use strict';

  // Int32 slots ahead of the ring.
  const WRITTEN = 0;  // bytes ever written (the page); the worker waits on this slot
  const READ = 1;     // bytes ever read (the worker)
  const CLOSED = 2;   // 1 once the page has closed the program's input
  const KEY_MODE = 3; // 1 while the program waits for a single key
  const COLUMNS = 4;
  const ROWS = 5;
  const SENT = 6;     // output bytes the worker has posted
  const SHOWN = 7;    // of those, the bytes the terminal has drawn; the worker waits on this slot
  const WAITING = 8;  // 1 while the worker waits for input with no time limit
  const SLOTS = 10;
  const RING = 1 << 16;
  const MASK = RING - 1;
  // The counters run on past 2^31 and wrap; differences and ring positions are taken in 32-bit
  // arithmetic (`| 0`, `& MASK`), which stays right across the wrap.
  // Output posted but not drawn yet, at most: a table of millions of rows then costs the page
  // no more memory than this, and the program waits for the terminal.
  const AHEAD = 1 << 22;

  class InputChannel {
    // A new channel's memory, to be handed to the worker.
    static create(columns, rows) {
      const memory = new SharedArrayBuffer(SLOTS * 4 + RING);
      const channel = new InputChannel(memory);
      channel.resize(columns, rows);
      return channel;
    }

    constructor(memory) {
      this.memory = memory;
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
      Atomics.notify(this.slots, WRITTEN);
      return true;
    }

    close() {
      Atomics.store(this.slots, CLOSED, 1);
      Atomics.notify(this.slots, WRITTEN);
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
        if (left === Infinity) Atomics.store(this.slots, WAITING, 1);
        Atomics.wait(this.slots, WRITTEN, written, left === Infinity ? undefined : left);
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

  root.InputChannel = InputChannel;
})(globalThis);
