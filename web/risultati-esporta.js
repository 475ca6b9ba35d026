// What the results view gives to take away, and the pieces its panels are built of: a button
// that saves a file (the program's own bytes for a CSV), the graph's PNG and SVG, a section.
import { download } from './save.js';

// A count as Italian writes it: 1.000, 4.194.304.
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
// row header.
export function plainTable(caption, header, rows) {
  const table = document.createElement('table');
  table.className = 'semplice';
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
      row.append(cell);
    });
  }
  // Scrolled sideways on its own where the screen is narrower than the table.
  const frame = document.createElement('div');
  frame.className = 'larga';
  frame.append(table);
  return frame;
}
