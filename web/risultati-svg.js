// What the results view's charts share: the figure around a chart (its drawing area, the tip
// beside the pointer and the line a screen reader hears), numbered axes drawn as SVG, drawing
// at the area's own size, and the exports as SVG and as a PNG of at least 1600 pixels. Each
// chart gives its own `svg(width, height, palette, options)` and its own `listen()`.

const SVG = 'http://www.w3.org/2000/svg';
// The size a chart is exported at, in SVG units; the PNG scales it up.
const PAPER_WIDTH = 1000;
const PAPER_HEIGHT = 625;

// The charts' colours: on the screen from the view's style, in a file exported black on white.
// `curve` draws the lines over the marks (urna's normal curve, scelta's straight lines).
export const SCREEN = {
  background: 'var(--grafico-fondo)', ink: 'var(--grafico-testo)', grid: 'var(--grafico-griglia)',
  mark: 'var(--grafico-punto)', curve: 'var(--grafico-curva)', chosen: 'var(--grafico-scelto)',
};
const PAPER = {
  background: '#ffffff', ink: '#000000', grid: '#c8c8c8', mark: '#1f4fa0', curve: '#b02020',
  chosen: '#d07000',
};

export const escape = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

// Round steps for about `wanted` ticks over [low, high]: 1, 2 or 5 times a power of ten.
// With `whole`, no step below 1 (counts).
export function ticks(low, high, wanted = 6, whole = false) {
  if (!(high > low)) return { step: 1, values: [low] };
  const rough = Math.max((high - low) / wanted, whole ? 1 : 0);
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((k) => k * power).find((s) => s >= rough) ?? 10 * power;
  const values = [];
  for (let k = Math.ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) values.push(k * step || 0);
  return { step, values };
}

// A tick's text: the decimals of its step, decimal comma.
function tickText(value, step) {
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  if (Math.abs(value) >= 1e6 || (Math.abs(value) < 1e-4 && value !== 0)) {
    return value.toExponential(1).replace('.', ',');
  }
  return value.toLocaleString('it-IT', {
    minimumFractionDigits: decimals, maximumFractionDigits: decimals, useGrouping: false,
  });
}

// The opening of a chart's SVG, each piece handed to `add`: the sheet and its title (also as a
// heading on paper), the grid and the numbered ticks of both axes, the axes at the plot's
// edges (so that each value is read on its own axis whatever its sign) and their labels.
export function svgAxes(add, { width, height, font, heading, palette, plot, toX, toY, xTicks, yTicks, texts, defs = '' }) {
  add(`<svg xmlns="${SVG}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" ` +
    `font-family="DejaVu Sans, Liberation Sans, Arial, sans-serif" font-size="${font}">`);
  add(`<title>${escape(texts.title)}</title>`);
  add(defs);
  add(`<rect width="${width}" height="${height}" style="fill:${palette.background}"/>`);
  if (heading) {
    add(`<text x="${width / 2}" y="${font * 1.6}" text-anchor="middle" font-weight="bold" style="fill:${palette.ink}">${escape(texts.title)}</text>`);
  }
  for (const value of yTicks.values) {
    const y = toY(value).toFixed(1);
    add(`<line x1="${plot.left}" x2="${plot.right}" y1="${y}" y2="${y}" style="stroke:${palette.grid}" stroke-width="1"/>`);
    add(`<text class="asse-y" x="${plot.left - font * 0.5}" y="${y}" text-anchor="end" dominant-baseline="middle" style="fill:${palette.ink}">${escape(tickText(value, yTicks.step))}</text>`);
  }
  for (const value of xTicks.values) {
    const x = toX(value).toFixed(1);
    add(`<line x1="${x}" x2="${x}" y1="${plot.bottom}" y2="${plot.bottom + font * 0.4}" style="stroke:${palette.ink}" stroke-width="1.5"/>`);
    add(`<text class="asse-x" x="${x}" y="${plot.bottom + font * 1.5}" text-anchor="middle" style="fill:${palette.ink}">${escape(tickText(value, xTicks.step))}</text>`);
  }
  add(`<path d="M${plot.left} ${plot.top}V${plot.bottom}H${plot.right}" fill="none" style="stroke:${palette.ink}" stroke-width="1.5"/>`);
  add(`<text x="${(plot.left + plot.right) / 2}" y="${height - font * 0.6}" text-anchor="middle" style="fill:${palette.ink}">${escape(texts.xLabel)}</text>`);
  add(`<text transform="translate(${font * 1.2} ${(plot.top + plot.bottom) / 2}) rotate(-90)" text-anchor="middle" style="fill:${palette.ink}">${escape(texts.yLabel)}</text>`);
}

export class SvgChart {
  // title: the chart's name (its caption, its SVG's title); keys: what the keys do, for the
  // screen reader.
  constructor({ title, keys }) {
    this.title = title;
    this.palettes = { screen: SCREEN, paper: PAPER };
    this.element = document.createElement('figure');
    this.element.className = 'grafico';
    this.box = document.createElement('div');
    this.box.className = 'grafico-area';
    this.box.tabIndex = 0;
    this.box.setAttribute('role', 'application');
    this.box.setAttribute('aria-roledescription', 'grafico');
    this.box.setAttribute('aria-label', `${title}. ${keys}`);
    this.tip = document.createElement('div');
    this.tip.className = 'grafico-suggerimento';
    this.tip.hidden = true;
    this.spoken = document.createElement('p');
    this.spoken.className = 'grafico-annuncio';
    this.spoken.setAttribute('aria-live', 'polite');
    const caption = document.createElement('figcaption');
    caption.textContent = title;
    this.element.append(caption, this.box, this.spoken);
    this.box.append(this.tip);
    this.listen();
    new ResizeObserver(() => this.draw()).observe(this.box);
    document.addEventListener('risultati:stile', () => this.draw());
  }

  // The options of a drawing on the screen, from the area's style.
  screenOptions(style) {
    return { font: parseFloat(style.fontSize) || 14 };
  }

  // Draws the chart at the area's own size.
  draw() {
    const width = Math.max(200, Math.round(this.box.clientWidth));
    const height = Math.max(160, Math.round(this.box.clientHeight));
    const { text, frame } = this.svg(width, height, this.palettes.screen, this.screenOptions(getComputedStyle(this.box)));
    this.frame = frame;
    const holder = document.createElement('div');
    holder.innerHTML = text;
    const drawing = holder.firstChild;
    drawing.setAttribute('aria-hidden', 'true');
    const old = this.box.querySelector('svg');
    if (old) old.replaceWith(drawing);
    else this.box.prepend(drawing);
  }

  // The chart black on white with its title as a heading.
  svgBlob() {
    const { text } = this.svg(PAPER_WIDTH, PAPER_HEIGHT, this.palettes.paper, { font: 16, heading: true });
    return new Blob([text], { type: 'image/svg+xml' });
  }

  // A PNG `width` pixels wide (at least 1600), drawn from the SVG black on white.
  async pngBlob(width = 1600) {
    const scale = Math.max(1600, width) / PAPER_WIDTH;
    const image = new Image();
    image.src = URL.createObjectURL(this.svgBlob());
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(PAPER_WIDTH * scale);
    canvas.height = Math.round(PAPER_HEIGHT * scale);
    canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
    URL.revokeObjectURL(image.src);
    return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  }
}
