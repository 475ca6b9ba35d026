// The results view's graph: points (value, frequency) as marks on a stem, with axes numbered on
// round values and labelled, fitted to the data's own range; an optional curve over it; a
// pointer, a tap or the arrow keys show a point's texts (announced to a screen reader). Drawn
// as SVG, one mark per pixel column where the points outnumber the pixels (the one of the
// largest frequency), and exported as SVG or as a PNG of at least 1600 pixels.
import { SvgChart, svgAxes, ticks } from './risultati-svg.js';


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

export class PointChart extends SvgChart {
  // title, xLabel, yLabel: texts; xs, ys: Float64Arrays (xs ascending); texts(i): a promise of
  // the point's description; curve: null or { label, at(x) } (a function of x, in the y axis's
  // units), shown when `showCurve`; onChoose(i): a tap or Enter on a point.
  constructor({ title, xLabel, yLabel, xs, ys, texts, curve = null, onChoose = null }) {
    super({ title, keys: 'Frecce sinistra e destra: un punto alla volta; Invio: i campioni di quel punto.' });
    Object.assign(this, { xLabel, yLabel, xs, ys, texts, curve, onChoose });
    this.showCurve = false;
    this.current = -1; // the point under the pointer or the keys
    this.chosen = -1;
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
    // The curve, when shown, stays inside the frame: its peak counts for the frequency axis.
    let peak = 0;
    if (this.curve && this.showCurve) {
      for (let k = 0; k <= 200; ++k) peak = Math.max(peak, this.curve.at(low - pad + ((high - low + 2 * pad) * k) / 200));
    }
    const top = Math.max(1, highest, Number.isFinite(peak) ? peak : 0) * 1.08;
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
    const xTicks = ticks(xRange[0], xRange[1], Math.max(4, Math.floor((plot.right - plot.left) / (font * 4))));
    const yTicks = ticks(yRange[0], yRange[1], Math.max(3, Math.floor((plot.bottom - plot.top) / (font * 3))), true);
    svgAxes(add, { width, height, font, heading, palette, plot, toX, toY, xTicks, yTicks, texts: this });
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
        const y = this.curve.at(x);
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

  // Marks as large as the view's style makes them (larger for a projector).
  screenOptions(style) {
    return { ...super.screenOptions(style), radius: parseFloat(style.getPropertyValue('--punto-raggio')) || 5 };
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

  // Shows point `index`: its ring, its texts in the line under the graph (announced) and, for a
  // mouse, beside the pointer; a finger would hide the tip, and the line is in sight below.
  async point(index, { announce = true, tip = false } = {}) {
    if (index < 0 || index >= this.xs.length) return;
    this.current = index;
    this.ring();
    const text = await this.texts(index);
    if (this.current !== index) return;
    this.tip.textContent = text;
    this.tip.hidden = !tip;
    if (tip && this.frame && Number.isFinite(this.xs[index])) {
      const x = this.frame.toX(this.xs[index]);
      const y = this.frame.toY(this.ys[index]);
      // Above the point and clear of its ring; below it where there is no room above.
      const width = this.box.clientWidth;
      const tip = this.tip.getBoundingClientRect();
      const gap = 18;
      const left = Math.max(0, Math.min(x - tip.width / 2, width - tip.width));
      const top = y - gap - tip.height >= 0 ? y - gap - tip.height : y + gap;
      this.tip.style.left = `${left}px`;
      this.tip.style.top = `${top}px`;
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
      if (event.pointerType === 'mouse') this.point(pointAt(event), { announce: false, tip: true });
    });
    this.box.addEventListener('pointerleave', () => {
      this.tip.hidden = true;
    });
    let pointer = 'mouse';
    this.box.addEventListener('pointerdown', (event) => {
      pointer = event.pointerType;
    });
    this.box.addEventListener('click', (event) => {
      const index = pointAt(event);
      if (index < 0) return;
      this.chosen = index;
      this.point(index, { tip: pointer === 'mouse' });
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
        this.tip.hidden = true;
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
}
