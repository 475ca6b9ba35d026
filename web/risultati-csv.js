// The results view's CSV files as tables: parsed in a worker of their own (risultati-lettore.js),
// the texts of any rows read back from the file's own bytes when they are shown, so that a table
// of millions of rows costs the page a few numbers a row and never a long task.

let reader = null;
let nextId = 0;
const waiting = new Map();

function worker() {
  if (reader) return reader;
  reader = new Worker('risultati-lettore.js', { type: 'module' });
  reader.onmessage = (event) => {
    const { id, table, error } = event.data;
    const promise = waiting.get(id);
    waiting.delete(id);
    if (error) promise.reject(new Error(error));
    else promise.resolve(table);
  };
  return reader;
}

// A file's text split into rows of fields; CRLF or LF, the byte-order mark dropped.
export function splitCsv(text) {
  const clean = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  return clean.split(/\r?\n/).filter((line) => line !== '').map((line) => line.split(';'));
}

// A small file's rows (its whole text split), read once: the view is drawn again after every
// choice, and a file that has not changed is the same Blob.
const rowsRead = new WeakMap();
export function rowsOf(blob) {
  if (!rowsRead.has(blob)) rowsRead.set(blob, blob.text().then(splitCsv));
  return rowsRead.get(blob);
}

// A field's text read back as a number (decimal comma or point; NaN when it is none).
export function numberOf(text) {
  const value = Number(String(text).replace(',', '.'));
  if (text === '' || text === undefined) return NaN;
  if (!Number.isNaN(value)) return value;
  const word = String(text).toLowerCase();
  if (word === 'inf' || word === '+inf' || word === 'infinity') return Infinity;
  if (word === '-inf' || word === '-infinity') return -Infinity;
  return NaN;
}

export class CsvTable {
  constructor(blob, parsed) {
    this.blob = blob;
    this.header = parsed.header;
    this.count = parsed.count;
    this.starts = parsed.starts;
    this.columns = parsed.columns;
  }

  // The column's values as numbers, by its name or index (null for a column not read back).
  numbers(column) {
    const index = typeof column === 'number' ? column : this.header.indexOf(column);
    return this.columns[index];
  }

  // The texts of rows start..end-1, as the program wrote them.
  async rows(start, end) {
    start = Math.max(0, start);
    end = Math.min(this.count, end);
    if (end <= start) return [];
    const text = await this.blob.slice(this.starts[start], this.starts[end]).text();
    return splitCsv(text).slice(0, end - start);
  }
}

// The table of a file, with the numbers of the columns `wanted` (their indices; null: all); the
// page goes on while the worker reads it.
export function readCsv(blob, wanted = null) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker().postMessage({ id, blob, wanted });
  }).then((parsed) => new CsvTable(blob, parsed));
}
