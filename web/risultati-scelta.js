// scelta's panel of the results view: the payoff table with the probabilities, the expected
// values, the deviations and the coefficients of variation, each criterion's choice marked (the
// program's three first); the regret table; Hurwicz's coefficient and the risk level on sliders
// that say at once which alternative wins, read from the intervals the program wrote; the
// risk-return graph and, for two events, the sensitivity graph with its change points. Every
// number shown is a text of the program's files; numbers are read back only to draw and to find
// the interval a slider is in.
import { rowsOf, numberOf } from './risultati-csv.js';
import { capital, chartButtons, csvButton, paragraph, plainTable, section } from './risultati-esporta.js';
import { SceltaChart } from './risultati-scelta-grafici.js';

// The panel's own look, beside the view's.
if (!document.querySelector('link[href="risultati-scelta.css"]')) {
  const style = document.createElement('link');
  style.rel = 'stylesheet';
  style.href = 'risultati-scelta.css';
  document.head.append(style);
}

const PRECISION = 'I tre criteri del programma sono quelli che il programma ha scritto; gli altri il ' +
  'programma li calcola in precisione doppia dai suoi valori in precisione singola (per questo, ' +
  'con probabilità come 0,3, alcune cifre finali non sono tonde).';

const fileRows = (files, name) => (files.has(name) ? rowsOf(files.get(name)) : null);

// The interval of `rows` (header dropped) holding t, by the columns of its ends and of their
// flags ("sì": the end belongs to it); without a flag column the start is left out.
function intervalAt(rows, t, { from, to, fromIn = null, toIn }) {
  return rows.find((row) => {
    const da = numberOf(row[from]);
    const a = numberOf(row[to]);
    const afterFrom = fromIn !== null && row[fromIn] === 'sì' ? t >= da : t > da;
    const beforeTo = row[toIn] === 'sì' ? t <= a : t < a;
    return afterFrom && beforeTo;
  });
}

const winnerText = (alternative) =>
  alternative === 'nessuna' ? 'nessuna alternativa' : `l'alternativa ${alternative}`;

// "dall'alternativa 2 all'alternativa 3"; a point won by none says so.
const fromTo = (from, to) =>
  `${from === 'nessuna' ? 'da nessuna alternativa' : `dall'alternativa ${from}`} ` +
  `${to === 'nessuna' ? 'a nessuna alternativa' : `all'alternativa ${to}`}`;

// A slider over a list of values (steps and the intervals' own ends, so every change is
// reached), saying what `describe(value)` gives; it cannot leave the list's range.
function slider({ label, values, start, describe, onMove, key }) {
  const box = document.createElement('div');
  box.className = 'cursore';
  box.dataset.parte = key;
  const id = `cursore-${key}`;
  const name = document.createElement('label');
  name.htmlFor = id;
  name.textContent = label;
  const input = document.createElement('input');
  input.type = 'range';
  input.id = id;
  input.min = '0';
  input.max = String(values.length - 1);
  input.step = '1';
  const output = document.createElement('output');
  output.htmlFor = id;
  output.setAttribute('role', 'status');
  output.setAttribute('aria-live', 'polite');
  const update = () => {
    const value = values[Number(input.value)];
    const text = describe(value);
    output.textContent = text;
    input.setAttribute('aria-valuetext', text);
    input.dataset.valore = String(value);
    onMove?.(value);
  };
  let at = values.findIndex((v) => v >= start);
  if (at < 0) at = values.length - 1;
  input.value = String(at);
  input.addEventListener('input', update);
  box.append(name, input, output);
  update();
  return box;
}

const sorted = (values) => [...new Set(values.filter(Number.isFinite))].sort((a, b) => a - b);
const italian = (value) => String(Number(value.toPrecision(12))).replace('.', ',');

function problemPart(files, eventi, problema, criteri) {
  const [, ...probabilities] = eventi ?? [[]];
  const [header, ...rows] = problema;
  const events = header.length - 4;
  const names = header.map((name, c) => {
    if (c >= 1 && c <= events) return `${capital(name)} (p = ${probabilities[c - 1]?.[1] ?? '?'})`;
    return capital(name);
  });
  // Which criteria chose each alternative, the program's first.
  const chosenBy = new Map();
  for (const [name, program, alternative] of (criteri ?? []).slice(1)) {
    if (!/^\d+$/.test(alternative)) continue;
    const list = chosenBy.get(alternative) ?? [];
    list.push(program === 'sì' ? `${name} (del programma)` : name);
    chosenBy.set(alternative, list);
  }
  const shown = rows.map((row) => (criteri ? [...row, (chosenBy.get(row[0]) ?? []).join('; ')] : row));
  if (criteri) names.push('Scelta da');
  const part = section('Tavola dei pagamenti', 3,
    plainTable('I pagamenti di ogni alternativa per evento, con valore atteso, scarto e coefficiente di variazione',
      names, shown));
  part.classList.add('di-scelta');
  part.dataset.parte = 'problema';
  const table = part.querySelector('table');
  table.querySelectorAll('tbody tr').forEach((row, i) => {
    if (chosenBy.has(rows[i][0])) row.classList.add('scelta-da');
  });
  part.append(csvButton(files.get('problema.csv'), 'problema.csv', 'tavola dei pagamenti'));
  if (files.has('eventi.csv')) part.append(csvButton(files.get('eventi.csv'), 'eventi.csv', 'eventi e probabilità'));
  return part;
}

function criteriaPart(files, criteri, livelli) {
  const last = livelli?.at(-1);
  const part = section('I criteri', 3);
  part.classList.add('di-scelta');
  part.dataset.parte = 'criteri';
  if (last && last[0] !== 'richiesta') {
    part.append(paragraph(`Problema di ${last[1]}, livello massimo di rischio ${last[2]}.`, 'richiesta'));
  }
  const [header, ...rows] = criteri;
  part.append(
    plainTable('Ogni criterio e l\'alternativa che sceglie: per primi i tre criteri del programma',
      header.map(capital), rows),
    paragraph(PRECISION, 'precisione'),
    csvButton(files.get('criteri.csv'), 'criteri.csv', 'i criteri'));
  part.querySelectorAll('tbody tr').forEach((row, i) => {
    if (rows[i][1] === 'sì') row.classList.add('del-programma');
  });
  if (livelli) {
    const [h, ...asked] = livelli;
    part.append(plainTable('Le richieste dei criteri del programma (scelte 2 e 3)', h.map(capital), asked),
      csvButton(files.get('livelli.csv'), 'livelli.csv', 'le richieste'));
  }
  return part;
}

function tablePart(files, name, title, caption, what, key) {
  return async () => {
    const rows = await fileRows(files, name);
    if (!rows) return null;
    const [header, ...body] = rows;
    const part = section(title, 3, plainTable(caption, header.map(capital), body),
      csvButton(files.get(name), name, what));
    part.classList.add('di-scelta');
  part.dataset.parte = key;
    return part;
  };
}

function hurwiczPart(files, hurwicz) {
  const part = section('Criterio di Hurwicz', 3);
  part.classList.add('di-scelta');
  part.dataset.parte = 'hurwicz';
  if (!hurwicz) {
    part.append(paragraph('Il criterio di Hurwicz non è definito: un pagamento è infinito.'));
    return part;
  }
  const [header, ...rows] = hurwicz;
  const ends = rows.flatMap((row) => [numberOf(row[0]), numberOf(row[1])]);
  const steps = Array.from({ length: 101 }, (_, k) => k / 100);
  part.append(
    paragraph('Ogni alternativa vale α volte il suo risultato migliore più (1 − α) volte il peggiore.'),
    slider({
      key: 'alfa', label: 'Coefficiente di ottimismo α', values: sorted([...steps, ...ends]), start: 0.5,
      describe: (alpha) => {
        const row = intervalAt(rows, alpha, { from: 0, to: 1, fromIn: 2, toIn: 3 });
        return `α = ${italian(alpha)}: vince ${winnerText(row?.[4] ?? '?')}`;
      },
    }),
    plainTable('Intervalli di α e alternativa che vince', header.map(capital), rows),
    csvButton(files.get('hurwicz.csv'), 'hurwicz.csv', 'intervalli di Hurwicz'));
  return part;
}

function riskPart(files, problema, rischio, livelli) {
  const part = section('Rischio e rendimento', 3);
  part.classList.add('di-scelta');
  part.dataset.parte = 'rischio';
  const [header, ...alternatives] = problema;
  const meanColumn = header.indexOf('valore atteso');
  const deviationColumn = header.indexOf('scarto');
  const [, ...rows] = rischio;
  const asked = (livelli ?? []).slice(1).map((row) => numberOf(row[2]));
  const lastLevel = asked.at(-1) ?? 1;
  const ends = rows.map((row) => numberOf(row[1])).filter(Number.isFinite);
  const top = Math.max(...ends, ...asked, 1) * 1.5;
  const steps = Array.from({ length: 300 }, (_, k) => (top * (k + 1)) / 300);
  const points = alternatives.map((row) => ({
    x: numberOf(row[deviationColumn]), y: numberOf(row[meanColumn]), label: `A${row[0]}`,
  }));
  // From no risk and no return, so that the bound's line starts where it does, at the origin.
  const finite = (values) => values.filter(Number.isFinite);
  const widest = Math.max(...finite(points.map((p) => p.x)), 1) * 1.1;
  const means = finite(points.map((p) => p.y));
  const low = Math.min(0, ...means);
  const high = Math.max(0, ...means);
  const yRange = [low - (high - low) * 0.08 - (high === low), high + (high - low) * 0.08 + (high === low)];
  const chart = new SceltaChart({
    xRange: [0, widest], yRange,
    title: 'Rischio e rendimento: scarto e valore atteso di ogni alternativa',
    xLabel: 'scarto', yLabel: 'valore atteso', points,
    items: alternatives.map((row, i) => ({
      x: points[i].x, y: points[i].y,
      text: `Alternativa ${row[0]}: scarto ${row[deviationColumn]}, valore atteso ${row[meanColumn]}`,
    })),
  });
  // The bound's label where its line is still inside the graph.
  const bound = (level) => ({
    x1: 0, y1: 0, x2: widest, y2: level * widest, bound: true, label: 'limite',
    labelAt: Math.min(0.95, (yRange[1] * 0.9) / Math.max(level * widest, 1e-300)),
  });
  part.append(
    paragraph('Il secondo criterio ammette le alternative sopra la retta del limite: valore atteso ' +
      'uguale al livello di rischio per lo scarto. Tra quelle sceglie il valore atteso migliore.'),
    slider({
      key: 'livello', label: 'Livello massimo di rischio', values: sorted([...steps, ...asked, ...ends]),
      start: lastLevel,
      describe: (level) => {
        const row = intervalAt(rows, level, { from: 0, to: 1, toIn: 2 });
        return `livello ${italian(level)}: vince ${winnerText(row?.[3] ?? '?')}`;
      },
      onMove: (level) => {
        const row = intervalAt(rows, level, { from: 0, to: 1, toIn: 2 });
        chart.lines = [bound(level)];
        chart.chosen = alternatives.findIndex((a) => a[0] === row?.[3]);
        chart.draw();
      },
    }),
    chart.element, chartButtons(chart, 'scelta-rischio-rendimento'),
    plainTable('Il secondo criterio per ogni livello di rischio (da escluso, a compreso)',
      rischio[0].map(capital), rows),
    csvButton(files.get('rischio.csv'), 'rischio.csv', 'il criterio del rischio per livello'));
  return part;
}

function sensitivityPart(files, problema, sensibilita) {
  const part = section('Analisi di sensibilità', 3);
  part.classList.add('di-scelta');
  part.dataset.parte = 'sensibilita';
  const [header, ...alternatives] = problema;
  const [, ...rows] = sensibilita;
  const lines = alternatives.map((row, i) => ({
    x1: 0, y1: numberOf(row[2]), x2: 1, y2: numberOf(row[1]), label: `A${row[0]}`,
    labelAt: 0.15 + (0.7 * i) / Math.max(1, alternatives.length - 1),
  }));
  const changes = rows.slice(1).map((row, k) => ({
    x: numberOf(row[0]), y: numberOf(row[5]),
    text: `p = ${row[0]}: ${fromTo(rows[k][4], row[4])} (valore atteso ${row[5]})`,
  }));
  const chart = new SceltaChart({
    title: 'Analisi di sensibilità: il valore atteso di ogni alternativa secondo la probabilità del primo evento',
    xLabel: `p (probabilità dell'${header[1]})`, yLabel: 'valore atteso', lines, marks: changes,
    items: changes, xRange: [0, 1],
  });
  const said = changes.length
    ? `La scelta migliore cambia in ${changes.length === 1 ? 'un punto' : `${changes.length} punti`}: ` +
      changes.map((c) => c.text).join('; ') + '.'
    : `Per ogni p vince ${winnerText(rows[0]?.[4])}.`;
  part.append(paragraph(said, 'cambi'), chart.element, chartButtons(chart, 'scelta-sensibilita'),
    plainTable('La migliore alternativa per valore atteso secondo p', sensibilita[0].map(capital), rows),
    csvButton(files.get('sensibilita.csv'), 'sensibilita.csv', 'analisi di sensibilità'));
  return part;
}

export default {
  title: 'Risultati di scelta',
  async render(area, files, { isCurrent }) {
    const [eventi, problema, criteri, livelli, hurwicz, rischio, sensibilita] = await Promise.all(
      ['eventi.csv', 'problema.csv', 'criteri.csv', 'livelli.csv', 'hurwicz.csv', 'rischio.csv',
        'sensibilita.csv'].map((name) => fileRows(files, name)));
    if (!isCurrent() || !problema) return;
    const parts = [problemPart(files, eventi, problema, criteri)];
    if (criteri) {
      parts.push(criteriaPart(files, criteri, livelli));
      for (const make of [
        tablePart(files, 'rimpianti.csv', 'Tavola dei rimpianti',
          'Il rimpianto di ogni pagamento: quanto si perde rispetto al migliore dell\'evento', 'tavola dei rimpianti', 'rimpianti'),
        tablePart(files, 'valutazioni.csv', 'Valutazioni di ogni alternativa',
          'Caso peggiore e migliore, media semplice, valore atteso e livello massimo ammesso', 'valutazioni', 'valutazioni'),
      ]) {
        const part = await make();
        if (!isCurrent()) return;
        if (part) parts.push(part);
      }
      parts.push(hurwiczPart(files, hurwicz));
      if (rischio) parts.push(riskPart(files, problema, rischio, livelli));
      if (sensibilita) parts.push(sensitivityPart(files, problema, sensibilita));
    }
    area.append(...parts);
  },
};
