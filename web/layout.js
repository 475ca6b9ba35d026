// How the page fits any screen: the terminal's font size chosen so that its 80 columns fill
// the width there is and no more (on a touch screen, so that its 25 rows and the keypad are
// in sight together too), and the graph's size on the whole window.

// The font size where there is room (a desktop), and the steps it shrinks by.
const LARGEST_FONT = 16;
const FONT_STEP = 0.25;
const SMALLEST_FONT = 4;

// The width `box` may take inside its parent, its own padding and border included.
function roomFor(box) {
  const parent = box.parentElement;
  const style = getComputedStyle(parent);
  return parent.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
}

const sum = (style, sides) => sides.reduce((total, side) => total + parseFloat(style[side]), 0);

// Sets the terminal's font to the largest size at which `box` (the terminal with its frame,
// and the keypad when it shows) fits the width of its parent; with `keypad`, a touch screen's,
// also the window's height, the terminal beside or above the keypad, so that both can be in
// sight together. The terminal's size follows its font size almost in proportion, so one
// guess and a few steps down settle it.
export function fitTerminal(terminal, box, keypad = null) {
  const style = getComputedStyle(box);
  const shown = keypad !== null && getComputedStyle(keypad).display !== 'none';
  // The keypad stands beside the terminal where the box lays them out in a row.
  const beside = shown && style.display === 'flex';
  const gap = shown ? parseFloat(style.columnGap) || 0 : 0;
  // The terminal's own margin beside its columns (a scrollbar that stands aside) counts too.
  const screen = terminal.element.querySelector('.xterm-screen');
  const aside = sum(getComputedStyle(terminal.element), ['paddingLeft', 'paddingRight']);
  const across = sum(style, ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth']) +
    aside + (beside ? keypad.offsetWidth + gap : 0);
  const room = roomFor(box) - across;
  let height = Infinity;
  if (shown) {
    const below = beside ? 0 : keypad.offsetHeight + parseFloat(getComputedStyle(keypad).marginTop);
    height = window.innerHeight -
      sum(style, ['paddingTop', 'paddingBottom', 'borderTopWidth', 'borderBottomWidth']) - below;
  }
  // The columns' own width: the terminal's box may be held narrower than what it holds.
  const fits = () => screen.offsetWidth <= room && screen.offsetHeight <= height;
  terminal.options.fontSize = LARGEST_FONT;
  if (fits()) return LARGEST_FONT;
  const guess = LARGEST_FONT * Math.min(room / screen.offsetWidth, height / screen.offsetHeight);
  let size = Math.max(SMALLEST_FONT, Math.floor(guess / FONT_STEP) * FONT_STEP);
  terminal.options.fontSize = size;
  while (!fits() && size > SMALLEST_FONT) {
    size -= FONT_STEP;
    terminal.options.fontSize = size;
  }
  return size;
}

// The picture's size on the screen, in CSS pixels: a whole number of the screen's own pixels
// per picture pixel where that still fills most of the window (sharp and even), else the
// largest size that fits (a phone, where one screen pixel a picture pixel is too small).
export function graphSize(width, height, window) {
  const ratio = window.devicePixelRatio || 1;
  const fit = Math.min(window.innerWidth / width, window.innerHeight / height);
  const whole = Math.floor(fit * ratio);
  const scale = whole >= 2 ? whole / ratio : fit;
  return { width: width * scale, height: height * scale };
}
