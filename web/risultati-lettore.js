// The results view's reader (a module worker) of CSV files, in a worker of its own so that a file of millions
// of rows never holds up the page: where each row starts and ends in the file's bytes, and
// each field read back as a number (for drawing and searching; the texts stay in the file).
// Files as the programs write them: a byte-order mark, `;` between fields, CRLF, a header row,
// decimal commas.
import { numberOf } from './risultati-csv.js';

// Read a piece at a time: a file of hundreds of megabytes is never held whole here.
const PIECE = 8 << 20;
const SEMICOLON = 0x3b;
const NEWLINE = 0x0a;
const RETURN = 0x0d;

function parse(blob) {
  const reader = new FileReaderSync();
  const latin = new TextDecoder('latin1');
  const utf8 = new TextDecoder('utf-8');
  let header = null;
  let columns = null; // growing Float64Arrays, one per column
  let starts = new Float64Array(1024);
  let count = 0;
  let capacity = 1024;
  let carry = new Uint8Array(0); // the start of a row cut by the end of a piece
  let carryAt = 0; // where `carry` starts in the file

  const grow = () => {
    capacity *= 2;
    const more = new Float64Array(capacity + 1);
    more.set(starts);
    starts = more;
    columns = columns.map((column) => {
      const bigger = new Float64Array(capacity);
      bigger.set(column);
      return bigger;
    });
  };

  const row = (bytes, from, to, at) => {
    if (header === null) {
      let text = utf8.decode(bytes.subarray(from, to));
      if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
      header = text.split(';');
      columns = header.map(() => new Float64Array(capacity));
      starts = new Float64Array(capacity + 1);
      return;
    }
    if (to === from) return;
    if (count === capacity) grow();
    starts[count] = at + from;
    // Numbers are ASCII: a Latin-1 view of the bytes keeps their offsets.
    const fields = latin.decode(bytes.subarray(from, to)).split(';');
    for (let c = 0; c < columns.length; ++c) columns[c][count] = numberOf(fields[c] ?? '');
    ++count;
  };

  for (let at = 0; at < blob.size; at += PIECE) {
    const piece = new Uint8Array(reader.readAsArrayBuffer(blob.slice(at, at + PIECE)));
    const bytes = new Uint8Array(carry.length + piece.length);
    bytes.set(carry);
    bytes.set(piece, carry.length);
    const base = carryAt;
    let from = 0;
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] !== NEWLINE) continue;
      const to = i > from && bytes[i - 1] === RETURN ? i - 1 : i;
      row(bytes, from, to, base);
      from = i + 1;
    }
    carry = bytes.slice(from);
    carryAt = base + from;
  }
  if (carry.length > 0) {
    let to = carry.length;
    if (carry[to - 1] === RETURN) --to;
    row(carry, 0, to, carryAt);
  }
  if (header === null) header = [];
  if (columns === null) columns = [];
  starts[count] = blob.size;
  return {
    header,
    count,
    starts: starts.slice(0, count + 1),
    columns: columns.map((column) => column.slice(0, count)),
  };
}

onmessage = (event) => {
  const { id, blob } = event.data;
  try {
    const table = parse(blob);
    postMessage({ id, table }, [table.starts.buffer, ...table.columns.map((c) => c.buffer)]);
  } catch (error) {
    postMessage({ id, error: String(error) });
  }
};
