// scelta's graphs in the results view: labelled points, straight lines and marked points on
// numbered axes, drawn as SVG at the box's size and exported as SVG or as a PNG of at least
// 1600 pixels. The arrow keys step through the marked items and a screen reader hears each;
// a pointer shows the nearest. Every text and every number comes from the program's files.
import { SCREEN, SvgChart, escape, svgAxes, ticks } from './risultati-svg.js';

// Lines of the alternatives told apart by their dashes as well as their labels (print, no colour).
const DASHES = ['', '8 4', '2 4', '12 4 2 4', '4 4'];

export class SceltaChart extends SvgChart {
  // title, xLabel, yLabel: texts. points: [{ x, y, label }] drawn as labelled dots; lines:
  // [{ x1, y1, x2, y2, label, bound }] (bound: the risk bound's style); marks: [{ x, y }] ringed
  // (the change points); items: [{ x, y, text }] the keys and the pointer visit; chosen: the
  // index of the point ringed as chosen, or -1; xRange / yRange: fixed ranges, else the data's.
  constructor(options) {
    super({ title: options.title, keys: 'Frecce: un elemento alla volta.' });
    Object.assign(this, { points: [], lines: [], marks: [], items: [], chosen: -1 }, options);
    this.current = -1;
  }

  ranges() {
    const xs = [];
    const ys = [];
    for (const p of [...this.points, ...this.marks]) { xs.push(p.x); ys.push(p.y); }
    for (const l of this.lines) if (!l.bound) { xs.push(l.x1, l.x2); ys.push(l.y1, l.y2); }
    const span = (values, fixed) => {
      if (fixed) return fixed;
      const finite = values.filter(Number.isFinite);
      let low = Math.min(...finite);
      let high = Math.max(...finite);
      if (!finite.length) [low, high] = [0, 1];
      if (low === high) [low, high] = [low - Math.max(1, Math.abs(low) / 10), high + Math.max(1, Math.abs(low) / 10)];
      const pad = (high - low) * 0.08;
      return [low - pad, high + pad];
    };
    return { x: span(xs, this.xRange), y: span(ys, this.yRange) };
  }

  svg(width, height, palette, { font = 14, heading = false } = {}) {
    const plot = { left: font * 5.2, top: font * (heading ? 3 : 1.2), right: width - font * 1.2, bottom: height - font * 3.6 };
    const { x: xRange, y: yRange } = this.ranges();
    const toX = (x) => plot.left + ((x - xRange[0]) / (xRange[1] - xRange[0])) * (plot.right - plot.left);
    const toY = (y) => plot.bottom - ((y - yRange[0]) / (yRange[1] - yRange[0])) * (plot.bottom - plot.top);
    const parts = [];
    const add = (text) => parts.push(text);
    const xTicks = ticks(xRange[0], xRange[1], Math.max(3, Math.floor((plot.right - plot.left) / (font * 6))));
    const yTicks = ticks(yRange[0], yRange[1], Math.max(3, Math.floor((plot.bottom - plot.top) / (font * 3))));
    const defs = `<defs><clipPath id="dentro"><rect x="${plot.left}" y="${plot.top}" width="${plot.right - plot.left}" height="${plot.bottom - plot.top}"/></clipPath></defs>`;
    svgAxes(add, { width, height, font, heading, palette, plot, toX, toY, xTicks, yTicks, texts: this, defs });
    add('<g clip-path="url(#dentro)">');
    const finite = (...values) => values.every(Number.isFinite);
    this.lines.forEach((l, i) => {
      if (!finite(l.x1, l.y1, l.x2, l.y2)) return;
      const dash = l.bound ? '6 4' : DASHES[i % DASHES.length];
      const colour = l.bound ? palette.curve : palette.mark;
      add(`<line class="${l.bound ? 'limite' : 'retta'}" x1="${toX(l.x1).toFixed(1)}" y1="${toY(l.y1).toFixed(1)}" ` +
        `x2="${toX(l.x2).toFixed(1)}" y2="${toY(l.y2).toFixed(1)}" style="stroke:${colour}" stroke-width="${l.bound ? 2 : 2.5}"` +
        `${dash ? ` stroke-dasharray="${dash}"` : ''}/>`);
      if (l.label) {
        const end = l.labelAt ?? 1;
        const lx = l.x1 + (l.x2 - l.x1) * end;
        const ly = l.y1 + (l.y2 - l.y1) * end;
        add(`<text class="etichetta" x="${(toX(lx) - font * 0.4).toFixed(1)}" y="${(toY(ly) - font * 0.5).toFixed(1)}" text-anchor="end" style="fill:${l.bound ? palette.curve : palette.ink}">${escape(l.label)}</text>`);
      }
    });
    for (const m of this.marks) {
      const x = toX(m.x).toFixed(1);
      add(`<line class="cambio" x1="${x}" x2="${x}" y1="${plot.top}" y2="${plot.bottom}" style="stroke:${palette.chosen}" stroke-width="1.5" stroke-dasharray="3 3"/>`);
      add(`<circle class="cambio" cx="${x}" cy="${toY(m.y).toFixed(1)}" r="${font * 0.45}" style="fill:${palette.chosen}"/>`);
    }
    // An alternative with an infinite payoff has no place on the axes: it is left out.
    this.points.forEach((p, i) => {
      if (!finite(p.x, p.y)) return;
      const x = toX(p.x).toFixed(1);
      const y = toY(p.y).toFixed(1);
      add(`<circle class="punto" cx="${x}" cy="${y}" r="${font * 0.4}" style="fill:${palette.mark}"/>`);
      add(`<text class="etichetta" x="${(toX(p.x) + font * 0.7).toFixed(1)}" y="${(toY(p.y) - font * 0.5).toFixed(1)}" style="fill:${palette.ink}">${escape(p.label)}</text>`);
      if (i === this.chosen) {
        add(`<circle class="scelto" cx="${x}" cy="${y}" r="${font * 0.9}" fill="none" style="stroke:${palette.chosen}" stroke-width="3"/>`);
      }
    });
    add('</g>');
    const item = this.items[this.current];
    if (item && finite(item.x, item.y) && palette === SCREEN) {
      add(`<circle class="attuale" cx="${toX(item.x).toFixed(1)}" cy="${toY(item.y).toFixed(1)}" r="${font * 1.1}" fill="none" style="stroke:${palette.ink}" stroke-width="2"/>`);
    }
    add('</svg>');
    return { text: parts.join(''), frame: { toX, toY } };
  }

  // Shows (and says) item `index`.
  show(index, { announce = true } = {}) {
    const item = this.items[index];
    if (!item) return;
    this.current = index;
    if (!this.moveRing(item)) this.draw();
    this.tip.textContent = item.text;
    this.tip.hidden = false;
    if (this.frame) {
      const x = this.frame.toX(item.x);
      const y = this.frame.toY(item.y);
      const tip = this.tip.getBoundingClientRect();
      const left = x + 24 + tip.width <= this.box.clientWidth ? x + 24 : Math.max(0, x - 24 - tip.width);
      this.tip.style.left = `${left}px`;
      this.tip.style.top = `${Math.max(0, Math.min(y - tip.height / 2, this.box.clientHeight - tip.height))}px`;
    }
    if (announce) this.spoken.textContent = item.text;
  }

  // The ring of the item shown moved in place, as a pointer moves, rather than the chart drawn
  // again; false when the drawing has no ring yet.
  moveRing(item) {
    const ring = this.box.querySelector('svg circle.attuale');
    if (!ring || !this.frame) return false;
    const shown = Number.isFinite(item.x) && Number.isFinite(item.y);
    ring.setAttribute('visibility', shown ? 'visible' : 'hidden');
    if (shown) {
      ring.setAttribute('cx', this.frame.toX(item.x).toFixed(1));
      ring.setAttribute('cy', this.frame.toY(item.y).toFixed(1));
    }
    return true;
  }

  listen() {
    const nearest = (event) => {
      if (!this.frame || !this.items.length) return -1;
      const bounds = this.box.getBoundingClientRect();
      const px = event.clientX - bounds.left;
      const py = event.clientY - bounds.top;
      let best = -1;
      let distance = Infinity;
      this.items.forEach((item, i) => {
        const d = Math.hypot(this.frame.toX(item.x) - px, this.frame.toY(item.y) - py);
        if (d < distance) [best, distance] = [i, d];
      });
      return best;
    };
    this.box.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'mouse') this.show(nearest(event), { announce: false });
    });
    this.box.addEventListener('pointerleave', () => { this.tip.hidden = true; });
    this.box.addEventListener('click', (event) => this.show(nearest(event)));
    this.box.addEventListener('keydown', (event) => {
      const last = this.items.length - 1;
      const at = this.current;
      const moves = { ArrowRight: at + 1, ArrowUp: at + 1, ArrowLeft: at - 1, ArrowDown: at - 1, Home: 0, End: last };
      if (event.key in moves && last >= 0) {
        event.preventDefault();
        this.show(Math.min(last, Math.max(0, at < 0 ? 0 : moves[event.key])));
      } else if (event.key === 'Escape') {
        this.tip.hidden = true;
      }
    });
  }
}
