// A table of the results view: a real HTML table (caption, header cells) whose rows come from a
// source, `{ count, rows(start, end) }` (a CsvTable is one), of which only the rows in sight are
// in the document, so that a table of millions of rows scrolls natively and never freezes the
// page; searchable by the value of its first column (sorted ascending) where asked.

import { count as counted } from './risultati-esporta.js';

// Past this height the scrolled length stands for the table's rows in proportion: browsers
// cannot lay out boxes of hundreds of millions of pixels.
const TALLEST = 4000000;
// Rows drawn beyond the edges, so that a short scroll shows no blank.
const SPARE = 8;

let nextId = 0;

export class VirtualTable {
  // caption: the table's title; columns: header texts; source: { count, rows(start, end) };
  // searchable: a search box for the first column's value (its numbers: values(), sorted);
  // onChoose(row, fields): the rows can be chosen (click, Enter); height: the visible rows.
  constructor({ caption, columns, source, searchable = false, values = null, onChoose = null,
    visibleRows = 12, rowLabel = null }) {
    this.columns = columns;
    this.source = source;
    this.values = values;
    this.onChoose = onChoose;
    this.rowLabel = rowLabel;
    this.selected = -1;
    this.rowHeight = 0;
    this.drawn = null; // { first, last } of the rows in the document
    this.pending = 0;
    this.printing = false;
    const id = `tabella-${nextId++}`;

    this.element = document.createElement('div');
    this.element.className = 'tabella';
    this.element.tabella = this;
    if (searchable) this.element.append(this.searchForm(id));
    this.scroller = document.createElement('div');
    this.scroller.className = 'scorri';
    this.scroller.tabIndex = 0;
    this.scroller.setAttribute('role', 'region');
    this.scroller.setAttribute('aria-labelledby', `${id}-titolo`);
    this.scroller.style.setProperty('--righe', visibleRows);
    this.table = document.createElement('table');
    const title = document.createElement('caption');
    title.id = `${id}-titolo`;
    title.textContent = caption;
    this.caption = title;
    const head = document.createElement('thead');
    const headRow = head.insertRow();
    for (const name of columns) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = name;
      headRow.append(cell);
    }
    this.body = document.createElement('tbody');
    this.table.append(title, head, this.body);
    this.scroller.append(this.table);
    this.element.append(this.scroller);
    this.note = document.createElement('p');
    this.note.className = 'nota-stampa';
    this.element.append(this.note);

    let queued = false;
    this.scroller.addEventListener('scroll', () => {
      if (queued) return;
      queued = true;
      requestAnimationFrame(() => {
        queued = false;
        this.draw();
      });
    });
    new ResizeObserver(() => this.draw()).observe(this.scroller);
    this.setSource(source);
  }

  searchForm(id) {
    const form = document.createElement('form');
    form.className = 'cerca';
    const label = document.createElement('label');
    label.htmlFor = `${id}-cerca`;
    label.textContent = 'Cerca un valore';
    const input = document.createElement('input');
    input.id = `${id}-cerca`;
    input.type = 'text';
    input.inputMode = 'decimal';
    input.autocomplete = 'off';
    input.size = 10;
    const button = document.createElement('button');
    button.type = 'submit';
    button.textContent = 'Cerca';
    this.found = document.createElement('span');
    this.found.className = 'trovato';
    this.found.setAttribute('role', 'status');
    form.append(label, input, button, this.found);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.search(input.value);
    });
    return form;
  }

  setSource(source) {
    this.source = source;
    this.selected = -1;
    this.table.setAttribute('aria-rowcount', String(source.count + 1));
    this.scroller.scrollTop = 0;
    this.drawn = null;
    this.draw();
  }

  // The height the rows take in the scroller, and whether it stands for them in proportion.
  geometry() {
    const rowHeight = this.rowHeight || 28;
    const full = this.source.count * rowHeight;
    return { rowHeight, total: Math.min(full, TALLEST), scaled: full > TALLEST };
  }

  // The first row in sight for the scroller's position.
  firstInSight() {
    const { rowHeight, total, scaled } = this.geometry();
    const room = this.scroller.clientHeight;
    const top = this.scroller.scrollTop;
    if (!scaled) return Math.floor(top / rowHeight);
    const inSight = Math.ceil(room / rowHeight);
    const fraction = top / Math.max(1, total - room);
    return Math.round(fraction * Math.max(0, this.source.count - inSight));
  }

  async draw() {
    if (this.printing) return;
    const count = this.source.count;
    const { rowHeight, total, scaled } = this.geometry();
    const inSight = Math.ceil((this.scroller.clientHeight || rowHeight * 12) / rowHeight) + 1;
    const firstSeen = this.firstInSight();
    const first = Math.max(0, firstSeen - SPARE);
    const last = Math.min(count, firstSeen + inSight + SPARE);
    if (this.drawn && this.drawn.first === first && this.drawn.last === last &&
        this.drawn.source === this.source) return;
    const ticket = ++this.pending;
    const source = this.source;
    const rows = await source.rows(first, last);
    if (ticket !== this.pending) return;
    const top = scaled ? this.scroller.scrollTop - (firstSeen - first) * rowHeight : first * rowHeight;
    const below = Math.max(0, total - top - (last - first) * rowHeight);
    this.fill(rows, first, Math.max(0, top), below);
    this.drawn = { first, last, source };
    if (!this.rowHeight && rows.length > 0) {
      const measured = this.body.rows[1]?.getBoundingClientRect().height;
      if (measured > 0) {
        this.rowHeight = measured;
        this.drawn = null;
        this.draw();
      }
    }
  }

  fill(rows, first, above, below) {
    const spacer = (height) => {
      const row = document.createElement('tr');
      row.className = 'spazio';
      row.setAttribute('aria-hidden', 'true');
      row.style.height = `${height}px`;
      const cell = row.insertCell();
      cell.colSpan = this.columns.length;
      return row;
    };
    const made = [spacer(above)];
    rows.forEach((fields, k) => made.push(this.row(first + k, fields)));
    made.push(spacer(below));
    this.body.replaceChildren(...made);
  }

  row(index, fields) {
    const row = document.createElement('tr');
    row.setAttribute('aria-rowindex', String(this.sourceRow(index) + 2));
    row.dataset.riga = String(index);
    if (index === this.selected) row.className = 'scelta';
    fields.forEach((text, c) => {
      const cell = document.createElement(c === 0 ? 'th' : 'td');
      if (c === 0) cell.scope = 'row';
      if (c === 0 && this.onChoose) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = text;
        if (this.rowLabel) button.setAttribute('aria-label', this.rowLabel(fields));
        button.addEventListener('click', () => {
          this.select(index, false);
          this.onChoose(this.sourceRow(index), fields);
        });
        cell.append(button);
      } else {
        cell.textContent = text;
      }
      row.append(cell);
    });
    return row;
  }

  // The row of the underlying file that row `index` of the source shows (a filtered source
  // says it with `rowOf`).
  sourceRow(index) {
    return this.source.rowOf ? this.source.rowOf(index) : index;
  }

  // Marks a row and, when asked, brings it into sight.
  select(index, scroll = true) {
    this.selected = index;
    if (scroll && index >= 0) {
      const { rowHeight, total, scaled } = this.geometry();
      const room = this.scroller.clientHeight;
      if (scaled) {
        const inSight = Math.ceil(room / rowHeight);
        const fraction = index / Math.max(1, this.source.count - inSight);
        this.scroller.scrollTop = fraction * (total - room);
      } else {
        this.scroller.scrollTop = Math.max(0, index * rowHeight - room / 2 + rowHeight / 2);
      }
    }
    for (const row of this.body.rows) {
      row.classList.toggle('scelta', Number(row.dataset.riga) === index);
    }
    this.drawn = null;
    return this.draw();
  }

  // The first row whose value is at least the typed one (the first column sorted ascending).
  async search(text) {
    const values = this.values?.();
    const wanted = Number(String(text).trim().replace(',', '.'));
    if (!values || String(text).trim() === '' || Number.isNaN(wanted)) {
      this.found.textContent = 'Scrivi un numero, per esempio 2,5';
      return -1;
    }
    let low = 0;
    let high = values.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (values[middle] < wanted) low = middle + 1;
      else high = middle;
    }
    if (values.length === 0) {
      this.found.textContent = 'La tabella è vuota';
      return -1;
    }
    // The nearer of the two rows around the value.
    if (low === values.length || (low > 0 && wanted - values[low - 1] < values[low] - wanted)) --low;
    const [fields] = await this.source.rows(low, low + 1);
    const exact = values[low] === wanted;
    this.found.textContent = `${exact ? 'Trovato' : 'Il valore più vicino'}: ${fields[0]}, ` +
      `riga ${counted(low + 1)} di ${counted(values.length)}`;
    await this.select(low);
    return low;
  }

  // For printing: the first `limit` rows in the document, then back to the rows in sight.
  async printAll(limit) {
    this.printing = true;
    const count = Math.min(this.source.count, limit);
    const rows = await this.source.rows(0, count);
    this.fill(rows, 0, 0, 0);
    this.note.textContent = count < this.source.count
      ? `Stampate le prime ${counted(count)} righe su ` +
        `${this.source.counted(count)}: il file CSV le ha tutte.`
      : '';
  }

  endPrint() {
    this.printing = false;
    this.note.textContent = '';
    this.drawn = null;
    this.draw();
  }
}

// A source of the rows of `table` at the given row numbers (a filter's).
export function rowsAt(table, indices) {
  return {
    count: indices.length,
    rowOf: (index) => indices[index],
    async rows(start, end) {
      const wanted = indices.slice(Math.max(0, start), Math.min(indices.length, end));
      if (wanted.length === 0) return [];
      const all = await table.rows(wanted[0], wanted[wanted.length - 1] + 1);
      return wanted.map((row) => all[row - wanted[0]]);
    },
  };
}
