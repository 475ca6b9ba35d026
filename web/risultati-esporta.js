// What the results view gives to take away, and the pieces its panels are built of: a button
// that saves a file (the program's own bytes for a CSV), the graph's PNG and SVG, a section.
import { download } from './save.js';

let nextTable = 0;

// A count as Italian writes it: 1.000, 4.194.304.
// A column's name as a table's header shows it.
export const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);

export function count(n) {
  return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// A button that saves what `blob()` gives (a Blob, or a promise of one) as `name`.
export function downloadButton(label, blob, name, description = null) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'scarica';
  button.textContent = label;
  if (description) button.setAttribute('aria-label', description);
  button.addEventListener('click', async () => {
    const made = await blob();
    if (made) download(made, name);
  });
  return button;
}

// "Scarica CSV" for a file of the program, as it wrote it.
export function csvButton(blob, name, what) {
  return downloadButton('Scarica CSV', () => blob, name, `Scarica CSV: ${what}`);
}

// "Scarica grafico" as PNG and as SVG.
export function chartButtons(chart, baseName) {
  const group = document.createElement('div');
  group.className = 'esporta';
  group.append(
    downloadButton('Scarica grafico (PNG)', () => chart.pngBlob(1600), `${baseName}.png`),
    downloadButton('Scarica grafico (SVG)', () => chart.svgBlob(), `${baseName}.svg`),
  );
  return group;
}

// A section with a heading of `level` and any further children.
export function section(title, level = 3, ...children) {
  const element = document.createElement('section');
  element.className = 'risultato';
  const heading = document.createElement(`h${level}`);
  heading.textContent = title;
  element.append(heading, ...children);
  return element;
}

// A paragraph of text.
export function paragraph(text, className = null) {
  const element = document.createElement('p');
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

// A small table whose rows are all in the document: caption, header cells, the first column a
// row header. With `stacked`, a narrow screen shows each row as a block of "name value" lines
// (the roles keep it a table for a screen reader).
export function plainTable(caption, header, rows, { stacked = false } = {}) {
  const table = document.createElement('table');
  table.className = stacked ? 'semplice impilata' : 'semplice';
  table.createCaption().textContent = caption;
  const head = table.createTHead().insertRow();
  for (const name of header) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = name;
    head.append(cell);
  }
  head.cells[0].classList.add('prima');
  const body = table.createTBody();
  for (const fields of rows) {
    const row = body.insertRow();
    fields.forEach((text, c) => {
      const cell = document.createElement(c === 0 ? 'th' : 'td');
      if (c === 0) cell.scope = 'row';
      cell.textContent = text;
      cell.dataset.colonna = header[c] ?? '';
      row.append(cell);
    });
  }
  if (stacked) {
    table.setAttribute('role', 'table');
    for (const row of table.rows) {
      row.setAttribute('role', 'row');
      for (const cell of row.cells) {
        const inHead = row.parentElement.tagName === 'THEAD';
        cell.setAttribute('role', inHead ? 'columnheader' : cell.tagName === 'TH' ? 'rowheader' : 'cell');
      }
    }
    for (const part of [table.tHead, ...table.tBodies]) part.setAttribute('role', 'rowgroup');
  }
  // Scrolled sideways on its own where the screen is narrower than the table: a region that
  // the keyboard reaches, named by the caption.
  const frame = document.createElement('div');
  frame.className = 'larga';
  frame.tabIndex = 0;
  frame.setAttribute('role', 'region');
  table.caption.id = `tabella-semplice-${nextTable++}`;
  frame.setAttribute('aria-labelledby', table.caption.id);
  frame.append(table);
  return frame;
}
