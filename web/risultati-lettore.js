// The results view's reader (a module worker) of CSV files, in a worker of its own so that a
// file of millions of rows never holds up the page: where each row starts in the file's bytes,
// and each field read back as a number (for drawing and searching; the texts stay in the file).
// Files as the programs write them: a byte-order mark, `;` between fields, CRLF, a header row,
// decimal commas.
import { numberOf } from './risultati-csv.js';

// Read a piece at a time: a file of hundreds of megabytes is never held whole here.
const PIECE = 8 << 20;
const ZERO = 48;
const COMMA = 44;
const POINT = 46;
const MINUS = 45;
const PLUS = 43;
const SMALL_E = 101;
const CAPITAL_E = 69;
// Exact powers of ten: a whole number of at most 15 digits divided or multiplied by one of them
// is rounded once, as the conversion of the text itself.
const POWERS = Array.from({ length: 23 }, (_, k) => 10 ** k);

// The number of text[from, to) (decimal comma or point, an exponent), read without making
// strings where it is short enough to be exact; other texts as numberOf reads them.
function fieldNumber(text, from, to) {
  let i = from;
  let negative = false;
  if (text.charCodeAt(i) === MINUS) {
    negative = true;
    ++i;
  } else if (text.charCodeAt(i) === PLUS) {
    ++i;
  }
  let whole = 0;
  let anyDigit = false; // a text with no digit ("-", ",", "e5") is numberOf's to read
  let digits = 0;
  let decimals = 0;
  let seenPoint = false;
  let exponent = 0;
  for (; i < to; ++i) {
    const c = text.charCodeAt(i);
    if (c >= ZERO && c <= ZERO + 9) {
      whole = whole * 10 + (c - ZERO);
      anyDigit = true;
      if (whole !== 0) ++digits;
      if (seenPoint) ++decimals;
    } else if ((c === COMMA || c === POINT) && !seenPoint) {
      seenPoint = true;
    } else if (c === SMALL_E || c === CAPITAL_E) {
      let sign = 1;
      let at = i + 1;
      if (text.charCodeAt(at) === MINUS) sign = -1;
      if (text.charCodeAt(at) === MINUS || text.charCodeAt(at) === PLUS) ++at;
      if (at >= to) return numberOf(text.slice(from, to));
      for (; at < to; ++at) {
        const d = text.charCodeAt(at);
        if (d < ZERO || d > ZERO + 9) return numberOf(text.slice(from, to));
        exponent = exponent * 10 + (d - ZERO);
      }
      exponent *= sign;
      break;
    } else {
      return numberOf(text.slice(from, to));
    }
  }
  if (!anyDigit || digits > 15) return numberOf(text.slice(from, to));
  const scale = exponent - decimals;
  if (scale < -22 || scale > 22) return numberOf(text.slice(from, to));
  const value = scale < 0 ? whole / POWERS[-scale] : whole * POWERS[scale];
  return negative ? -value : value;
}

// `wanted`: the numbers of the columns to read back (null: all).
function parse(blob, wanted) {
  const reader = new FileReaderSync();
  const latin = new TextDecoder('latin1');
  let header = null;
  let columns = null; // growing Float64Arrays, one per column
  let starts = null;
  let count = 0;
  let capacity = 1 << 16;
  let reading = null; // whether each column is read back
  let last = -1; // the last column read back

  const grow = () => {
    capacity *= 2;
    const more = new Float64Array(capacity + 1);
    more.set(starts);
    starts = more;
    columns = columns.map((column, c) => {
      if (!reading[c]) return column;
      const bigger = new Float64Array(capacity);
      bigger.set(column);
      return bigger;
    });
  };

  // One line of the file, text[from, to), which starts at byte `at` of it. Numbers and field
  // separators are ASCII, so a Latin-1 view of the bytes keeps the offsets.
  const row = (text, from, to, at) => {
    if (to > from && text.charCodeAt(to - 1) === 13) --to;
    if (header === null) {
      const bytes = Uint8Array.from(text.slice(from, to), (c) => c.charCodeAt(0));
      header = new TextDecoder().decode(bytes).replace(/^\ufeff/, '').split(';');
      reading = header.map((_, c) => wanted === null || wanted.includes(c));
      last = reading.lastIndexOf(true);
      columns = header.map((_, c) => new Float64Array(reading[c] ? capacity : 0));
      starts = new Float64Array(capacity + 1);
      return;
    }
    if (to === from) return;
    if (count === capacity) grow();
    starts[count] = at;
    let start = from;
    for (let c = 0; c <= last; ++c) {
      let end = text.indexOf(';', start);
      if (end < 0 || end > to) end = to;
      if (reading[c]) columns[c][count] = start < end ? fieldNumber(text, start, end) : NaN;
      start = Math.min(to, end + 1);
    }
    ++count;
  };

  let carry = ''; // the start of a line cut by the end of a piece
  let carryAt = 0; // where `carry` starts in the file
  for (let at = 0; at < blob.size; at += PIECE) {
    const text = carry + latin.decode(reader.readAsArrayBuffer(blob.slice(at, at + PIECE)));
    let from = 0;
    for (let end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', from)) {
      row(text, from, end, carryAt + from);
      from = end + 1;
    }
    carryAt += from;
    carry = text.slice(from);
  }
  if (carry.length > 0) row(carry, 0, carry.length, carryAt);
  header ??= [];
  columns ??= [];
  starts ??= new Float64Array(1);
  starts[count] = blob.size;
  return {
    header,
    count,
    starts: starts.slice(0, count + 1),
    columns: columns.map((column, c) => (reading[c] ? column.slice(0, count) : null)),
  };
}

onmessage = (event) => {
  const { id, blob, wanted } = event.data;
  try {
    const table = parse(blob, wanted);
    const buffers = table.columns.filter(Boolean).map((column) => column.buffer);
    postMessage({ id, table }, [table.starts.buffer, ...buffers]);
  } catch (error) {
    postMessage({ id, error: String(error) });
  }
};
