// The program's output on its way to the terminal: held in a queue and handed to the terminal
// a piece at a time, as fast as it draws, and what would scroll past the scrollback before it
// is drawn is dropped instead, so that a table of millions of lines costs the time of its
// last few thousand. The terminal ends exactly as if it had drawn everything.
//
// Why dropping leaves the same terminal. Take a stretch D of output followed by a stretch S,
// where
//   - D holds only text, line controls and cursor moves and erasures (no colours, modes or
//     anything else that outlives its own effect on the cells), and D begins and ends outside
//     any escape sequence or UTF-8 character;
//   - S holds only text, line feeds, carriage returns, backspaces, tabs and the line-local
//     erasure and column move, with at least `scrollback + 2 * rows` line feeds;
//   - line feeds also return the carriage (the terminal's convertEol) and no scroll region
//     is set.
// D changes nothing but cells and the cursor, so S starts with the same modes with or without
// it. Within S the cursor never goes up: after at most rows - 1 line feeds it is on the
// bottom row, and every later line feed makes a new blank row there, written only by what
// follows it in S, from the first column. So the last scrollback + rows rows (all that the
// terminal keeps) are new rows made the same way whether or not D was drawn, and the cursor
// ends in the same place. Whatever follows S then meets the same terminal.

// Kinds of what the output holds, item by item (a character, a control, an escape sequence).
const LINE = 0;      // may be in S: text and controls that stay on the cursor's row
const MOVE = 1;      // may be in D but not S: cursor moves and erasures elsewhere
const KEEP = 2;      // never dropped: colours, modes, anything else
const STOP = 3;      // from here on nothing is dropped: a scroll region, malformed text

// Escape sequences' final characters, for CSI sequences with plain numeric parameters.
const LINE_FINALS = new Set(['G', 'K'].map((c) => c.charCodeAt(0)));
const MOVE_FINALS = new Set([...'ABCDEFHJdf'].map((c) => c.charCodeAt(0)));
const STOP_FINALS = new Set([...'rs'].map((c) => c.charCodeAt(0)));
// Private modes (CSI ? n h) whose setting leaves the proof above standing: cursor keys, a
// blinking or hidden cursor, the alternate screen (no scrollback, the same argument),
// bracketed paste, mouse and focus reports. Any other, such as reverse wraparound (which
// takes a backspace up a row), stops all dropping.
const HARMLESS_MODES = new Set([1, 12, 25, 47, 1000, 1002, 1003, 1004, 1006, 1047, 1048, 1049, 2004]);
const H = 0x68;

// Parser states, in step with the terminal's own.
const GROUND = 0;
const ESCAPE = 1;
const ESCAPE_INTERMEDIATE = 2;
const CSI = 3;
const STRING = 4; // OSC, DCS, SOS, PM, APC: up to a terminator

const ESC = 0x1b;
const LF = 0x0a;
const CAN = 0x18;
const SUB = 0x1a;
const BEL = 0x07;

// Reads the output byte by byte as the terminal would, and finds the stretches that may be
// dropped: `skips` lists [from, to) ranges of offsets counted from the first byte.
class OutputScanner {
  constructor(lineFeeds) {
    this.lineFeeds = lineFeeds; // how many line feeds S must hold
    this.offset = 0;
    this.state = GROUND;
    this.utf8Left = 0;   // continuation bytes the character being read still needs
    this.codePoint = 0;
    this.utf8Least = 0;  // the smallest code point its length may encode
    this.odd = false;     // the sequence being read is kept whatever it turns out to be
    this.csiPlain = true; // the CSI sequence's parameters are digits and ';' alone
    this.csiText = '';    // its parameters, as written
    this.stopped = false;
    this.keptEnd = 0;    // just after the last KEEP item: D starts no earlier
    // Ends of the line feeds of the current run of LINE items, the last lineFeeds + 1.
    this.feeds = new Float64Array(lineFeeds + 1);
    this.feedCount = 0;
    this.feedsInSequences = 0; // line feeds read inside escape sequences, ever
    this.skips = [];
  }

  scan(bytes) {
    const feeds = this.feeds;
    const length = bytes.length;
    for (let i = 0; i < length; ++i) {
      if (this.state === GROUND && this.utf8Left === 0) {
        // The common case, in a loop of its own: text and line feeds between sequences.
        let count = this.feedCount;
        let slot = count % feeds.length;
        for (; i < length; ++i) {
          const b = bytes[i];
          if (b >= 0x20 && b < 0x7f) continue;
          if (b === LF) {
            feeds[slot] = this.offset + i + 1;
            ++count;
            if (++slot === feeds.length) slot = 0;
          } else if (b !== 0x0d && b !== 0x08 && b !== 0x09) {
            break;
          }
        }
        this.feedCount = count;
        if (i === length) break;
      }
      const b = bytes[i];
      if (this.utf8Left > 0 || b >= 0x80) this.utf8(b);
      else this.codePointRead(b, this.offset + i + 1);
    }
    this.offset += length;
    // A run of LINE items still growing at the end may be dropped but for its last feeds.
    if (this.feedCount > this.lineFeeds) this.offer(this.feeds[this.feedCount % this.feeds.length]);
  }

  // Whether the output so far ends outside any sequence or character.
  clean() {
    return this.state === GROUND && this.utf8Left === 0;
  }

  // A UTF-8 byte: a character once it is whole; malformed text stops all dropping, since the
  // terminal's reading of it may differ from this one.
  utf8(b) {
    if (this.utf8Left === 0) {
      if (b >= 0xc2 && b <= 0xdf) [this.utf8Left, this.codePoint, this.utf8Least] = [1, b & 0x1f, 0x80];
      else if (b >= 0xe0 && b <= 0xef) [this.utf8Left, this.codePoint, this.utf8Least] = [2, b & 0x0f, 0x800];
      else if (b >= 0xf0 && b <= 0xf4) [this.utf8Left, this.codePoint, this.utf8Least] = [3, b & 0x07, 0x10000];
      else this.stop();
      return;
    }
    if ((b & 0xc0) !== 0x80) {
      this.stop();
      return;
    }
    this.codePoint = (this.codePoint << 6) | (b & 0x3f);
    if (--this.utf8Left > 0) return;
    const c = this.codePoint;
    if (c < this.utf8Least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || (c >= 0x80 && c < 0xa0)) {
      this.stop(); // overlong, out of range, a surrogate, or a C1 control
    } else if (this.state !== GROUND) {
      this.stop(); // a sequence with a character in it: not worth knowing how it ends
    }
  }

  // A character below 0x80 (or an ASCII character outside the ground state) ending at `end`.
  codePointRead(c, end) {
    switch (this.state) {
      case GROUND:
        if (c === LF) {
          this.lineFeed(end);
        } else if (c === 0x0d || c === 0x08 || c === 0x09 || (c >= 0x20 && c < 0x7f)) {
          // text, as in the loop of scan()
        } else if (c === ESC) {
          this.begin(ESCAPE);
        } else {
          this.item(KEEP, end); // other controls: bells, character sets, DEL...
        }
        return;
      case ESCAPE:
        if (this.control(c, end)) return;
        if (c === 0x5b) { // '['
          this.state = CSI;
          this.csiPlain = true;
          this.csiText = '';
        } else if (c === 0x5d || c === 0x50 || c === 0x58 || c === 0x5e || c === 0x5f) {
          this.state = STRING; // ']' 'P' 'X' '^' '_'
        } else if (c >= 0x20 && c <= 0x2f) {
          this.state = ESCAPE_INTERMEDIATE;
        } else {
          this.item(KEEP, end);
        }
        return;
      case ESCAPE_INTERMEDIATE:
        if (this.control(c, end)) return;
        if (c >= 0x30 && c <= 0x7e) this.item(KEEP, end);
        return;
      case CSI:
        if (this.control(c, end)) return;
        if (c >= 0x40 && c <= 0x7e) {
          let kind = KEEP;
          if (this.csiPlain && !this.odd) {
            if (LINE_FINALS.has(c)) kind = LINE;
            else if (MOVE_FINALS.has(c)) kind = MOVE;
            else if (STOP_FINALS.has(c)) kind = STOP;
          } else if (STOP_FINALS.has(c) || (c === H && !this.harmlessModes())) {
            kind = STOP;
          }
          this.item(kind, end);
        } else {
          if (!((c >= 0x30 && c <= 0x39) || c === 0x3b)) this.csiPlain = false; // private markers...
          if (this.csiText.length < 64) this.csiText += String.fromCharCode(c);
        }
        return;
      case STRING:
        if (c === LF) ++this.feedsInSequences;
        if (c === BEL) this.item(KEEP, end);
        else if (c === ESC) this.begin(ESCAPE); // the string's end, and maybe a terminator
        else if (c === CAN || c === SUB) this.item(KEEP, end);
        return;
    }
  }

  // Whether a CSI h just read sets only private modes known to be harmless.
  harmlessModes() {
    const text = this.csiText;
    if (!text.startsWith('?') || !/^\?[0-9;]*$/.test(text)) return false;
    return text.slice(1).split(';').every((mode) => HARMLESS_MODES.has(Number(mode)));
  }

  // Controls inside an escape sequence: ESC starts another, CAN and SUB cancel it, others the
  // terminal carries out on the spot, which makes the sequence one to keep. True when done.
  control(c, end) {
    if (c === LF) ++this.feedsInSequences;
    if (c === ESC) {
      // The sequence so far is given up, and the next one is kept whatever it is.
      this.state = ESCAPE;
      this.odd = true;
      return true;
    }
    if (c === CAN || c === SUB) {
      this.item(KEEP, end);
      return true;
    }
    if (c < 0x20 || c === 0x7f) {
      this.odd = true;
      return true;
    }
    return false;
  }

  // An escape sequence starts; after a string, the string is one to keep.
  begin(state) {
    this.odd = this.state !== GROUND;
    this.state = state;
  }

  // An item complete at `end`, of `kind`.
  item(kind, end) {
    this.state = GROUND;
    this.odd = false;
    if (kind === LINE) return;
    this.endRun();
    if (kind === KEEP) this.keptEnd = end;
    if (kind === STOP) this.stop();
  }

  lineFeed(end) {
    const feeds = this.feeds;
    feeds[this.feedCount % feeds.length] = end;
    ++this.feedCount;
  }

  // A run of LINE items ends: what it allowed to drop is settled.
  endRun() {
    if (this.feedCount > this.lineFeeds) this.offer(this.feeds[this.feedCount % this.feeds.length]);
    this.feedCount = 0;
  }

  // Everything from the last kept item up to `to` may be dropped.
  offer(to) {
    if (this.stopped) return;
    const last = this.skips[this.skips.length - 1];
    if (last && last.from === this.keptEnd) last.to = Math.max(last.to, to);
    else if (to > this.keptEnd) this.skips.push({ from: this.keptEnd, to });
  }

  stop() {
    this.stopped = true;
    this.feedCount = 0;
    this.utf8Left = 0;
  }
}

// How much output goes to the terminal at once: small enough that a key's echo never waits
// long behind it, large enough that the terminal is not handed crumbs.
const PIECE = 8 * 1024;
// While more output pours in than the terminal could draw, and it may yet be dropped, the
// terminal draws a piece each frame's time (milliseconds) and no more.
const REST = 15;

export class OutputQueue {
  // terminal: the page's terminal, just reset; shown(count): bytes drawn or dropped.
  constructor(terminal, shown) {
    this.terminal = terminal;
    this.shown = shown;
    const sound = terminal.options.convertEol;
    this.scanner = new OutputScanner(terminal.options.scrollback + 2 * terminal.rows);
    if (!sound) this.scanner.stop();
    this.chunks = [];  // { bytes, start, clean }: output not yet handed to the terminal whole
    this.fed = 0;      // offset of the first byte not yet drawn or dropped
    this.fedClean = true;
    this.busy = false; // a piece is being drawn
    this.resting = false; // waiting a frame's time before the next piece
    this.echoes = [];  // typed text that waits for a point between sequences
    this.dropped = 0;
    // The first line: once it has left the scrollback, so has part of the dialogue.
    this.first = terminal.registerMarker(0);
  }

  push(bytes) {
    if (bytes.length === 0) return;
    const start = this.scanner.offset;
    const feedsInSequences = this.scanner.feedsInSequences;
    this.scanner.scan(bytes);
    // `clean`: it ends outside any sequence or character; `feedsClean`: so does every line
    // feed in it, so that a piece may end after any of them.
    this.chunks.push({ bytes, start, clean: this.scanner.clean(),
      feedsClean: !this.scanner.stopped && feedsInSequences === this.scanner.feedsInSequences });
    // At once, even while a piece is drawn: the program need not wait for the terminal.
    this.dropSkippable();
    this.pump();
  }

  // Text typed by the user: drawn after what has been handed to the terminal so far, at
  // once where that ends between sequences, else after the next piece that does.
  echo(text, done) {
    this.echoes.push({ text, done });
    if (this.fedClean) this.flushEchoes();
    else if (!this.busy) this.pump();
  }

  // The terminal goes to another program: nothing more of this one is drawn.
  cancel() {
    this.chunks = [];
    this.echoes = [];
    this.scanner.skips = [];
    this.fed = this.scanner.offset;
  }

  // Whether part of the dialogue has gone: dropped, or scrolled out of the scrollback.
  overflowed() {
    return this.dropped > 0 || this.first.isDisposed || this.first.line < 0;
  }

  pump() {
    if (this.busy || this.resting) return;
    this.dropSkippable();
    this.prune();
    if (this.fedClean || this.chunks.length === 0) this.flushEchoes();
    const piece = this.nextPiece();
    if (!piece) return;
    this.busy = true;
    const offset = this.scanner.offset;
    this.terminal.write(piece, () => {
      this.busy = false;
      this.shown(piece.length);
      // Output arrived while the piece was drawn, more than a piece waits, and all of it may
      // be dropped once enough lines follow: drawing it now would most likely be wasted.
      const pouring = this.scanner.offset !== offset && this.scanner.offset - this.fed > PIECE &&
        this.scanner.keptEnd <= this.fed && !this.scanner.stopped;
      if (!pouring) {
        this.pump();
        return;
      }
      this.resting = true;
      setTimeout(() => {
        this.resting = false;
        this.pump();
      }, REST);
    });
  }

  dropSkippable() {
    const skips = this.scanner.skips;
    while (skips.length > 0 && skips[0].to <= this.fed) skips.shift();
    if (skips.length === 0 || skips[0].from > this.fed || !this.fedClean) return;
    const to = skips.shift().to;
    const count = to - this.fed;
    this.fed = to;
    this.fedClean = true;
    this.dropped += count;
    this.shown(count);
  }

  // The next bytes to draw: up to the end of a chunk, or up to where a drop begins.
  // Forgets the chunks drawn or dropped whole.
  prune() {
    while (this.chunks.length > 0 && this.chunks[0].start + this.chunks[0].bytes.length <= this.fed) {
      this.chunks.shift();
    }
  }

  nextPiece() {
    const chunk = this.chunks[0];
    if (!chunk) return null;
    const chunkEnd = chunk.start + chunk.bytes.length;
    let end = Math.min(chunkEnd, this.fed + PIECE);
    let clean = end === chunkEnd && chunk.clean;
    if (!clean && chunk.feedsClean) {
      // Cut after a line feed, where a drop or an echo may follow.
      const feed = chunk.bytes.lastIndexOf(LF, end - chunk.start - 1) + chunk.start;
      if (feed >= this.fed) [end, clean] = [feed + 1, true];
    }
    const skip = this.scanner.skips[0];
    if (skip && skip.from > this.fed && skip.from < end) {
      end = skip.from;
      clean = true;
    }
    const piece = chunk.bytes.subarray(this.fed - chunk.start, end - chunk.start);
    this.fed = end;
    this.fedClean = clean;
    return piece;
  }

  flushEchoes() {
    for (const { text, done } of this.echoes.splice(0)) this.terminal.write(text, done);
  }
}
