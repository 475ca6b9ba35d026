// The results view's graph: points (value, frequency) as marks on a stem, with axes numbered on
// round values and labelled, fitted to the data's own range; an optional curve over it; a
// pointer, a tap or the arrow keys show a point's texts (announced to a screen reader). Drawn
// as SVG, one mark per pixel column where the points outnumber the pixels (the one of the
// largest frequency), and exported as SVG or as a PNG of at least 1600 pixels.

const SVG = 'http://www.w3.org/2000/svg';

// Colours on the screen come from the view's style; a file exported is black on white.
const SCREEN = {
  background: 'var(--grafico-fondo)', ink: 'var(--grafico-testo)', grid: 'var(--grafico-griglia)',
  mark: 'var(--grafico-punto)', curve: 'var(--grafico-curva)', chosen: 'var(--grafico-scelto)',
};
const PAPER = {
  background: '#ffffff', ink: '#000000', grid: '#c8c8c8', mark: '#1f4fa0', curve: '#b02020',
  chosen: '#d07000',
};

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

const escape = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

// The indices of the points to draw: all, or per pixel column the one of largest frequency
// (xs ascending, so a column's points are neighbours).
function marksFor(xs, ys, toX, columns) {
  let finite = 0;
  for (let i = 0; i < xs.length; ++i) if (Number.isFinite(xs[i]) && Number.isFinite(ys[i])) ++finite;
  const marks = [];
  let column = NaN;
  for (let i = 0; i < xs.length; ++i) {
    if (!Number.isFinite(xs[i]) || !Number.isFinite(ys[i])) continue;
    const here = finite <= columns ? i : Math.round(toX(xs[i]));
    if (here !== column) {
      marks.push(i);
      column = here;
    } else if (ys[i] > ys[marks[marks.length - 1]]) {
      marks[marks.length - 1] = i;
    }
  }
  return marks;
}

export class PointChart {
  // title, xLabel, yLabel: texts; xs, ys: Float64Arrays (xs ascending); texts(i): a promise of
  // the point's description; curve: null or { label, at(x) } (a function of x, in the y axis's
  // units), shown when `showCurve`; onChoose(i): a tap or Enter on a point.
  constructor({ title, xLabel, yLabel, xs, ys, texts, curve = null, onChoose = null }) {
    Object.assign(this, { title, xLabel, yLabel, xs, ys, texts, curve, onChoose });
    this.showCurve = false;
    this.current = -1; // the point under the pointer or the keys
    this.chosen = -1;
    this.element = document.createElement('figure');
    this.element.className = 'grafico';
    this.box = document.createElement('div');
    this.box.className = 'grafico-area';
    this.box.tabIndex = 0;
    this.box.setAttribute('role', 'application');
    this.box.setAttribute('aria-roledescription', 'grafico');
    this.box.setAttribute('aria-label', `${title}. Frecce sinistra e destra: un punto alla volta; ` +
      'Invio: i campioni di quel punto.');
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

  // The finite values' range and the largest frequency, once: the tables may be long.
  extent() {
    if (this.range) return { ...this.range };
    let low = Infinity;
    let high = -Infinity;
    let top = -Infinity;
    for (let i = 0; i < this.xs.length; ++i) {
      const x = this.xs[i];
      if (Number.isFinite(x)) {
        if (x < low) low = x;
        if (x > high) high = x;
      }
      if (Number.isFinite(this.ys[i]) && this.ys[i] > top) top = this.ys[i];
    }
    if (low === Infinity) [low, high] = [0, 1];
    if (low === high) {
      const pad = Math.max(1, Math.abs(low) / 10);
      [low, high] = [low - pad, high + pad];
    }
    this.range = { low, high, top: Number.isFinite(top) ? top : 1 };
    return { ...this.range };
  }

  // The drawing's frame at `width` × `height` units, marks of `radius`.
  layout(width, height, font, heading = false) {
    const left = font * 5.2;
    const bottom = font * 3.6;
    const plot = { left, top: font * (heading ? 3 : 1.2), right: width - font * 1.2, bottom: height - bottom };
    let { low, high, top: highest } = this.extent();
    const pad = (high - low) * 0.04;
    const xRange = [low - pad, high + pad];
    const top = Math.max(1, highest) * 1.08;
    const yRange = [0, top];
    const toX = (x) => plot.left + ((x - xRange[0]) / (xRange[1] - xRange[0])) * (plot.right - plot.left);
    const toY = (y) => plot.bottom - ((y - yRange[0]) / (yRange[1] - yRange[0])) * (plot.bottom - plot.top);
    const fromX = (px) => xRange[0] + ((px - plot.left) / (plot.right - plot.left)) * (xRange[1] - xRange[0]);
    return { plot, xRange, yRange, toX, toY, fromX };
  }

  // The SVG's text at `width` × `height` (units = pixels), in the colours of `palette`.
  svg(width, height, palette, { font = 14, radius = 5, heading = false } = {}) {
    const frame = this.layout(width, height, font, heading);
    const { plot, xRange, yRange, toX, toY } = frame;
    const parts = [];
    const add = (text) => parts.push(text);
    add(`<svg xmlns="${SVG}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" ` +
      `font-family="DejaVu Sans, Liberation Sans, Arial, sans-serif" font-size="${font}">`);
    add(`<title>${escape(this.title)}</title>`);
    add(`<rect width="${width}" height="${height}" style="fill:${palette.background}"/>`);
    if (heading) {
      add(`<text x="${width / 2}" y="${font * 1.6}" text-anchor="middle" font-weight="bold" style="fill:${palette.ink}">${escape(this.title)}</text>`);
    }
    const xTicks = ticks(xRange[0], xRange[1], Math.max(4, Math.floor((plot.right - plot.left) / (font * 4))));
    const yTicks = ticks(yRange[0], yRange[1], Math.max(3, Math.floor((plot.bottom - plot.top) / (font * 3))), true);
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
    // The axes at the plot's edges, so that the frequency is read on its own axis whatever the
    // sign of the values.
    add(`<path d="M${plot.left} ${plot.top}V${plot.bottom}H${plot.right}" fill="none" style="stroke:${palette.ink}" stroke-width="1.5"/>`);
    add(`<text x="${(plot.left + plot.right) / 2}" y="${height - font * 0.6}" text-anchor="middle" style="fill:${palette.ink}">${escape(this.xLabel)}</text>`);
    add(`<text transform="translate(${font * 1.2} ${(plot.top + plot.bottom) / 2}) rotate(-90)" text-anchor="middle" style="fill:${palette.ink}">${escape(this.yLabel)}</text>`);
    const columns = Math.floor(plot.right - plot.left);
    if (this.marks?.key !== `${width} ${height} ${font}`) {
      this.marks = { key: `${width} ${height} ${font}`, list: marksFor(this.xs, this.ys, toX, columns) };
    }
    const marks = this.marks.list;
    const stems = [];
    const dots = [];
    for (const i of marks) {
      const x = toX(this.xs[i]).toFixed(1);
      const y = toY(this.ys[i]).toFixed(1);
      stems.push(`M${x} ${plot.bottom}V${y}`);
      dots.push(`M${x} ${y}m-${radius} 0a${radius} ${radius} 0 1 0 ${2 * radius} 0a${radius} ${radius} 0 1 0 -${2 * radius} 0`);
    }
    const stemWidth = marks.length > (plot.right - plot.left) / 3 ? 1 : Math.max(2, radius / 2);
    add(`<path class="aste" d="${stems.join('')}" style="stroke:${palette.mark}" stroke-width="${stemWidth}" opacity="0.6"/>`);
    add(`<path class="punti" d="${dots.join('')}" style="fill:${palette.mark}"/>`);
    if (this.curve && this.showCurve) {
      const points = [];
      const steps = Math.max(50, Math.floor((plot.right - plot.left) / 2));
      for (let k = 0; k <= steps; ++k) {
        const x = xRange[0] + ((xRange[1] - xRange[0]) * k) / steps;
        const y = Math.min(yRange[1], this.curve.at(x));
        points.push(`${toX(x).toFixed(1)},${toY(y).toFixed(1)}`);
      }
      add(`<polyline class="curva" points="${points.join(' ')}" fill="none" style="stroke:${palette.curve}" stroke-width="${Math.max(2, radius / 2)}"/>`);
    }
    for (const [index, name] of [[this.chosen, 'scelto'], [this.current, 'attuale']]) {
      const shown = index >= 0 && Number.isFinite(this.xs[index]) && Number.isFinite(this.ys[index]);
      const x = shown ? toX(this.xs[index]).toFixed(1) : 0;
      const y = shown ? toY(this.ys[index]).toFixed(1) : 0;
      add(`<circle class="${name}" cx="${x}" cy="${y}" r="${radius * 2}" fill="none" ` +
        `visibility="${shown ? 'visible' : 'hidden'}" style="stroke:${name === 'scelto' ? palette.chosen : palette.ink}" ` +
        `stroke-width="${Math.max(2, radius / 2)}"/>`);
    }
    add('</svg>');
    return { text: parts.join(''), frame };
  }

  // Moves the rings of the chosen point and of the point shown to where they are.
  ring() {
    const drawing = this.box.querySelector('svg');
    if (!drawing || !this.frame) return;
    for (const [index, name] of [[this.chosen, 'scelto'], [this.current, 'attuale']]) {
      const circle = drawing.querySelector(`circle.${name}`);
      const shown = index >= 0 && Number.isFinite(this.xs[index]) && Number.isFinite(this.ys[index]);
      circle.setAttribute('visibility', shown ? 'visible' : 'hidden');
      if (!shown) continue;
      circle.setAttribute('cx', this.frame.toX(this.xs[index]).toFixed(1));
      circle.setAttribute('cy', this.frame.toY(this.ys[index]).toFixed(1));
    }
  }

  // Draws the graph at the box's own size.
  draw() {
    const width = Math.max(200, Math.round(this.box.clientWidth));
    const height = Math.max(160, Math.round(this.box.clientHeight));
    const style = getComputedStyle(this.box);
    const font = parseFloat(style.fontSize) || 14;
    const radius = parseFloat(style.getPropertyValue('--punto-raggio')) || 5;
    const { text, frame } = this.svg(width, height, SCREEN, { font, radius });
    this.frame = frame;
    const old = this.box.querySelector('svg');
    const holder = document.createElement('div');
    holder.innerHTML = text;
    const drawing = holder.firstChild;
    drawing.setAttribute('aria-hidden', 'true');
    if (old) old.replaceWith(drawing);
    else this.box.prepend(drawing);
  }

  // The point nearest to a value of x: exact, whatever was drawn.
  nearest(x) {
    const xs = this.xs;
    let low = 0;
    let high = xs.length - 1;
    if (high < 0) return -1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (xs[middle] < x) low = middle + 1;
      else high = middle;
    }
    if (low > 0 && Math.abs(xs[low - 1] - x) <= Math.abs(xs[low] - x)) return low - 1;
    return low;
  }

  async point(index, { announce = true } = {}) {
    if (index < 0 || index >= this.xs.length) return;
    this.current = index;
    this.ring();
    const text = await this.texts(index);
    if (this.current !== index) return;
    this.tip.textContent = text;
    this.tip.hidden = false;
    if (this.frame && Number.isFinite(this.xs[index])) {
      const x = this.frame.toX(this.xs[index]);
      const y = this.frame.toY(this.ys[index]);
      // Beside the point, on the side with more room, clear of its ring.
      const width = this.box.clientWidth;
      const tip = this.tip.getBoundingClientRect();
      const gap = 24;
      const left = x + gap + tip.width <= width ? x + gap : Math.max(0, x - gap - tip.width);
      this.tip.style.left = `${left}px`;
      this.tip.style.top = `${Math.max(0, Math.min(y - tip.height / 2, this.box.clientHeight - tip.height))}px`;
    }
    if (announce) this.spoken.textContent = text;
  }

  // Marks the point of a chosen sample.
  choose(index) {
    this.chosen = index;
    this.point(index);
  }

  listen() {
    const pointAt = (event) => {
      if (!this.frame) return -1;
      const bounds = this.box.getBoundingClientRect();
      return this.nearest(this.frame.fromX(event.clientX - bounds.left));
    };
    this.box.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'mouse') this.point(pointAt(event), { announce: false });
    });
    this.box.addEventListener('pointerleave', () => {
      this.tip.hidden = true;
    });
    this.box.addEventListener('click', (event) => {
      const index = pointAt(event);
      if (index < 0) return;
      this.chosen = index;
      this.point(index);
      this.onChoose?.(index);
    });
    this.box.addEventListener('keydown', (event) => {
      const last = this.xs.length - 1;
      const page = Math.max(1, Math.round(this.xs.length / 10));
      const at = this.current < 0 ? (this.chosen < 0 ? -1 : this.chosen) : this.current;
      const moves = {
        ArrowRight: at + 1, ArrowUp: at + 1, ArrowLeft: at - 1, ArrowDown: at - 1,
        PageUp: at + page, PageDown: at - page, Home: 0, End: last,
      };
      if (event.key in moves) {
        event.preventDefault();
        this.point(Math.min(last, Math.max(0, at < 0 && event.key.startsWith('Arrow') ? 0 : moves[event.key])));
      } else if ((event.key === 'Enter' || event.key === ' ') && at >= 0) {
        event.preventDefault();
        this.chosen = at;
        this.point(at);
        this.onChoose?.(at);
      } else if (event.key === 'Escape') {
        this.tip.hidden = true;
      }
    });
  }

  svgBlob() {
    const { text } = this.svg(1000, 625, PAPER, { font: 16, radius: 5, heading: true });
    return new Blob([text], { type: 'image/svg+xml' });
  }

  // A PNG `width` pixels wide (at least 1600), drawn from the SVG black on white.
  async pngBlob(width = 1600) {
    const scale = width / 1000;
    const { text } = this.svg(1000, 625, PAPER, { font: 16, radius: 5, heading: true });
    const image = new Image();
    image.src = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = Math.round(1000 * scale);
    canvas.height = Math.round(625 * scale);
    canvas.getContext('2d').drawImage(image, 0, 0, canvas.width, canvas.height);
    URL.revokeObjectURL(image.src);
    return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  }
}
