// urna's panel of the results view: the population, and for each sampling run its statistics
// beside the theory's values, the graph of the means, the tables of the means and of the
// variances, and the samples themselves; every number a text of the program's own files.
import { readCsv, rowsOf, numberOf } from './risultati-csv.js';
import { PointChart } from './risultati-grafico.js';
import { capital, chartButtons, count, csvButton, paragraph, plainTable, section } from './risultati-esporta.js';
import { VirtualTable, rowsAt } from './risultati-tabella.js';

const RUNS = [
  { key: 'con-ripetizione', title: 'Campionamento con ripetizione', variances: true },
  { key: 'senza-ripetizione', title: 'Campionamento senza ripetizione', variances: false },
];
const PRECISION = 'Il programma lavora in precisione singola (circa 7 cifre significative); ' +
  'la teoria è calcolata dalla popolazione in precisione doppia: le differenze piccole vengono ' +
  'da lì.';

// A file's table, read once however many times the view is drawn; of a frequency table only
// the values and the frequencies are read back as numbers.
const tables = new WeakMap();
function table(blob, wanted = null) {
  if (!tables.has(blob)) tables.set(blob, readCsv(blob, wanted));
  return tables.get(blob);
}
const FREQUENCIES = [0, 1];

// The value of a statistic (its row's first word group) in a column: the row whose name
// contains `name`.
function statistic(rows, name, column) {
  const row = rows.find((fields) => fields[0].toLowerCase().includes(name));
  return row ? row[column] : undefined;
}

async function population(blob, statisticsBlob) {
  const [header, ...values] = await rowsOf(blob);
  const part = section('Popolazione', 3);
  if (statisticsBlob) {
    const [statHeader, ...stats] = await rowsOf(statisticsBlob);
    part.append(
      plainTable('Statistiche della popolazione: il programma e la teoria', statHeader.map(capital), stats,
        { stacked: true }),
      paragraph(PRECISION, 'precisione'),
      csvButton(statisticsBlob, 'statistiche-popolazione.csv', 'statistiche della popolazione'));
  }
  const list = plainTable(`La popolazione ordinata: N = ${values.length}`, header.map(capital), values);
  list.classList.add('popolazione');
  part.append(list, csvButton(blob, 'popolazione.csv', 'la popolazione'));
  return part;
}

async function run(spec, files, isCurrent) {
  const name = (what) => `${what}-${spec.key}.csv`;
  const statisticsBlob = files.get(name('statistiche'));
  const meansBlob = files.get(name('medie'));
  if (!statisticsBlob || !meansBlob) return null;
  const [statRows, means] = await Promise.all([
    rowsOf(statisticsBlob), table(meansBlob, FREQUENCIES)]);
  if (!isCurrent()) return null;
  const [statHeader, ...stats] = statRows;
  const part = section(spec.title, 3);
  part.dataset.campionamento = spec.key;

  part.append(
    plainTable(`Statistiche del ${spec.title.toLowerCase()}: il programma e la teoria`,
      statHeader.map(capital), stats, { stacked: true }),
    paragraph(PRECISION, 'precisione'),
    csvButton(statisticsBlob, name('statistiche'), `statistiche, ${spec.title.toLowerCase()}`));

  const samples = Number(statistic(stats, 'numero di campioni', 1)?.replace(',', '.'));
  const mean = numberOf(statistic(stats, 'media delle medie', 2) ?? '');
  const variance = numberOf(statistic(stats, 'varianza delle medie', 2) ?? '');
  const xs = means.numbers(0);
  const ys = means.numbers(1);
  const describe = async (i) => {
    const [fields] = await means.rows(i, i + 1);
    return `Media ${fields[0]}: frequenza ${fields[1]}, probabilità ${fields[2] ?? ''}`;
  };

  // The normal curve of the theory's mean and variance of the means, as frequencies: the
  // number of samples times the mean distance between two neighbouring means.
  let curve = null;
  if (xs.length > 1 && variance > 0 && Number.isFinite(mean) && samples > 0) {
    const spacing = (xs[xs.length - 1] - xs[0]) / (xs.length - 1);
    const scale = (samples * spacing) / Math.sqrt(2 * Math.PI * variance);
    curve = { at: (x) => scale * Math.exp(-((x - mean) ** 2) / (2 * variance)) };
  }
  const chart = new PointChart({
    title: `Distribuzione delle medie campionarie, ${spec.title.toLowerCase()}`,
    xLabel: 'media del campione', yLabel: 'frequenza', xs, ys, texts: describe, curve,
  });
  const controls = document.createElement('div');
  controls.className = 'comandi';
  if (curve) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.addEventListener('change', () => {
      chart.showCurve = box.checked;
      chart.draw();
    });
    label.append(box, ' curva normale');
    label.title = 'N(μ, Var(x̄)) della teoria, in frequenze';
    controls.append(label);
  }
  controls.append(chartButtons(chart, `urna-grafico-${spec.key}`));
  part.append(chart.element, controls);

  const meansTable = new VirtualTable({
    caption: `Tabella delle medie: ${count(means.count)} valori distinti`,
    columns: means.header.map(capital), source: means, searchable: true, values: () => xs,
  });
  part.append(meansTable.element, csvButton(meansBlob, name('medie'), 'tabella delle medie'));

  const variancesBlob = files.get(name('varianze'));
  if (spec.variances && variancesBlob) {
    const variances = await table(variancesBlob, FREQUENCIES);
    if (!isCurrent()) return null;
    const variancesTable = new VirtualTable({
      caption: `Tabella delle varianze: ${count(variances.count)} valori distinti`,
      columns: variances.header.map(capital), source: variances, searchable: true,
      values: () => variances.numbers(0),
    });
    part.append(variancesTable.element,
      csvButton(variancesBlob, name('varianze'), 'tabella delle varianze'));
  }

  const samplesBlob = files.get(name('campioni'));
  if (samplesBlob) {
    const list = await table(samplesBlob);
    if (!isCurrent()) return null;
    part.append(samplesPart(list, samplesBlob, name('campioni'), samples, chart, means));
  }
  return part;
}

// The list of the samples; a point of the graph filters it, a sample marks its point.
function samplesPart(list, blob, fileName, samples, chart, meansTable) {
  const xs = meansTable.numbers(0);
  const part = document.createElement('div');
  part.className = 'campioni';
  const means = list.numbers(list.header.indexOf('media'));
  const heading = document.createElement('h4');
  heading.textContent = 'I campioni';
  const said = paragraph(samples > list.count
    ? `I campioni sono ${count(samples)}: qui sono elencati i primi ${count(list.count)}.`
    : `Tutti i ${count(list.count)} campioni, nell'ordine del programma.`);
  const filter = paragraph('', 'filtro');
  filter.setAttribute('role', 'status');
  const all = document.createElement('button');
  all.type = 'button';
  all.textContent = 'Mostra tutti';
  all.hidden = true;
  const samplesTable = new VirtualTable({
    caption: 'Campioni', columns: list.header.map(capital), source: list,
    rowLabel: (fields) => `Campione ${fields[0]}: segna il suo punto nel grafico`,
    onChoose: (row) => {
      const mean = means[row];
      const index = chart.nearest(mean);
      if (xs[index] === mean) chart.choose(index);
    },
  });
  chart.onChoose = async (index) => {
    const mean = xs[index];
    const rows = [];
    for (let i = 0; i < means.length; ++i) if (means[i] === mean) rows.push(i);
    const [fields] = await meansTable.rows(index, index + 1);
    samplesTable.setSource(rowsAt(list, rows));
    filter.textContent = `Campioni con media ${fields[0]}: ${count(rows.length)}` +
      (samples > list.count ? ` tra i primi ${count(list.count)}` : '');
    all.hidden = false;
  };
  all.addEventListener('click', () => {
    samplesTable.setSource(list);
    filter.textContent = '';
    all.hidden = true;
  });
  part.append(heading, said, filter, all, samplesTable.element,
    csvButton(blob, fileName, 'i campioni'));
  return part;
}

// The statistics file each run was last shown with: a new one is the run that just ended.
const shown = new Map();

export default {
  title: 'Risultati di urna',
  async render(area, files, { isCurrent }) {
    const parts = [];
    let latest = null;
    if (files.has('popolazione.csv')) {
      parts.push(await population(files.get('popolazione.csv'), files.get('statistiche-popolazione.csv')));
    }
    for (const spec of RUNS) {
      const part = await run(spec, files, isCurrent);
      if (!isCurrent()) return;
      if (!part) continue;
      parts.push(part);
      const statistics = files.get(`statistiche-${spec.key}.csv`);
      if (shown.get(spec.key) !== statistics) latest = part;
      shown.set(spec.key, statistics);
    }
    area.append(...parts);
    return latest;
  },
};
