// Scrolling the terminal's scrollback by touch: a vertical swipe on the terminal moves its
// lines with the finger, and on lifting the finger they glide on and slow down, as lists do
// on a phone; the page itself does not move.

// How fast a glide slows: the share of its speed kept after each millisecond.
const KEPT_PER_MILLISECOND = 0.996;
// Below this speed (pixels a millisecond) a glide stops.
const SLOWEST = 0.03;
// Moves older than this (milliseconds) before the finger lifts say nothing of its speed.
const RECENT = 100;

export function scrollByTouch(terminal, element) {
  let touch = null; // the finger down: { id, y }
  let moves = [];   // its recent moves: { y, time }
  let carry = 0;    // pixels moved and not yet a whole row
  let glide = 0;    // the animation frame of a glide under way

  const rowHeight = () => {
    const screen = element.querySelector('.xterm-screen');
    return screen ? screen.offsetHeight / terminal.rows : 16;
  };
  // A finger moving up by `pixels` brings later lines into view.
  const scrollBy = (pixels) => {
    carry += pixels / rowHeight();
    const rows = Math.trunc(carry);
    if (rows === 0) return true;
    carry -= rows;
    const before = terminal.buffer.active.viewportY;
    terminal.scrollLines(rows);
    return terminal.buffer.active.viewportY !== before; // false at either end
  };

  element.addEventListener('touchstart', (event) => {
    cancelAnimationFrame(glide);
    // A finger on the scrollbar drags the scrollbar, which scrolls by itself.
    if (event.touches.length !== 1 || event.target.closest?.('.scrollbar')) {
      touch = null;
      return;
    }
    const finger = event.touches[0];
    touch = { id: finger.identifier, y: finger.clientY };
    moves = [{ y: finger.clientY, time: event.timeStamp }];
    carry = 0;
  }, { passive: true });

  element.addEventListener('touchmove', (event) => {
    if (!touch) return;
    const finger = [...event.changedTouches].find((t) => t.identifier === touch.id);
    if (!finger) return;
    event.preventDefault(); // the page stays where it is
    scrollBy(touch.y - finger.clientY);
    touch.y = finger.clientY;
    moves.push({ y: finger.clientY, time: event.timeStamp });
    while (moves.length > 2 && event.timeStamp - moves[0].time > RECENT) moves.shift();
  }, { passive: false });

  const lift = (event) => {
    if (!touch) return;
    touch = null;
    const first = moves[0];
    const last = moves[moves.length - 1];
    const elapsed = last.time - first.time;
    if (event.type === 'touchcancel' || elapsed <= 0 || event.timeStamp - last.time > RECENT) return;
    let speed = (first.y - last.y) / elapsed;
    let previous = performance.now();
    const step = (now) => {
      const time = Math.min(now - previous, 50);
      previous = now;
      speed *= KEPT_PER_MILLISECOND ** time;
      if (Math.abs(speed) < SLOWEST || !scrollBy(speed * time)) return;
      glide = requestAnimationFrame(step);
    };
    glide = requestAnimationFrame(step);
  };
  element.addEventListener('touchend', lift);
  element.addEventListener('touchcancel', lift);
}
