// The page: runs the chosen program in a worker, joins it to the terminal through the line
// discipline, and shows urna's graph on the canvas until a key or a click ends it.
import { Keypad } from './keypad.js';
import { fitTerminal, graphSize } from './layout.js';
import { OutputQueue } from './output.js';
import { scrollByTouch } from './swipe.js';
import { saveImage, saveText } from './save.js';
import { LineDiscipline } from './tty.js';
// The results view beside the terminal.
import { ResultsView } from './risultati.js';

// The size of the console the programs were written for.
const COLUMNS = 80;
const ROWS = 25;
// How long a closed program has to end by itself before its worker is stopped.
const GRACE_MILLISECONDS = 1000;
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'OS']);
// The status line while the program waits for a single key.
const KEY_WAIT = 'premi un tasto per continuare';
// A touch screen: the keypad types, and the device's keyboard opens only when asked for.
const touch = matchMedia('(pointer: coarse)');

function scrollbarWidth() {
  return parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--scrollbar-touch')) || 24;
}

const terminal = new Terminal({
  cols: COLUMNS,
  rows: ROWS,
  cursorBlink: true,
  convertEol: true, // a line feed also returns the carriage, as a terminal's driver makes it
  fontFamily: 'DejaVu Sans Mono, Liberation Mono, monospace',
  fontSize: 16,
  scrollback: 5000,
  // A cleared screen moves up into the scrollback, as on a desktop's terminal: the saved text
  // then holds the whole dialogue.
  scrollOnEraseInDisplay: true,
  theme: { background: '#000000', foreground: '#c0c0c0', overviewRulerBorder: '#000000' },
  // A scrollbar a finger can hold on a touch screen, as wide as style.css makes room for.
  ...(touch.matches ? { overviewRuler: { width: scrollbarWidth() } } : {}),
});
terminal.open(document.getElementById('terminale'));
terminal.textarea.setAttribute('aria-label', 'Terminale del programma');
// Tapping the terminal opens no keyboard of the device: the keypad is there for typing, and a
// device's keyboard sends compositions that the terminal would garble.
if (touch.matches) terminal.textarea.setAttribute('inputmode', 'none');
scrollByTouch(terminal, document.getElementById('terminale'));
const frame = document.getElementById('schermo');
const keypadElement = document.getElementById('tastierino');
const fit = () => fitTerminal(terminal, frame, touch.matches ? keypadElement : null);
fit();
// The terminal and the keypad in sight together, as far as the screen allows.
const showTerminal = () => {
  if (touch.matches) frame.scrollIntoView({ block: 'nearest' });
};
showTerminal();
// Turned or resized: the terminal fits again, and its last line is in sight.
window.addEventListener('resize', () => {
  fit();
  if (!touch.matches) return;
  terminal.scrollToBottom();
  showTerminal();
});
document.fonts?.ready.then(fit);

const results = new ResultsView(document.getElementById('risultati'),
  document.getElementById('schede'), fit);

const overlay = document.getElementById('schermo-grafico');
const canvas = document.getElementById('grafico');
const statusLine = document.getElementById('stato');
const restart = document.getElementById('ricomincia');
const keypad = new Keypad(keypadElement, {
  type: typeIn,
  anyKey: () => {
    if (keyWaiting()) pressKey();
  },
  keyWaiting,
});

let run = null; // the program running now: { program, worker, channel, tty, ended }

// The terminal's frame says what the program does, to a screen reader and to anyone looking:
// busy while it computes, and which of STATES it is in. It waits for a word (or a key) only
// with everything typed read and everything it wrote drawn, so that the terminal then shows
// what it waits on.
const STATES = { running: 'calcolo', word: 'parola', key: 'tasto', ended: 'finito' };
const terminalFrame = document.getElementById('terminale');

// It looks only at the program running now, so an event of any program may call it.
function showState() {
  let state = STATES.ended;
  if (run && !run.ended) {
    if (!run.channel.waiting()) state = STATES.running;
    else state = run.channel.keyMode() ? STATES.key : STATES.word;
  }
  if (terminalFrame.dataset.stato === state) return;
  terminalFrame.dataset.stato = state;
  terminalFrame.setAttribute('aria-busy', String(state === STATES.running));
}

const query = new URLSearchParams(location.search);

// Whether the program waits for a single key now.
function keyWaiting() {
  return Boolean(run && !run.ended && run.channel.keyMode());
}

// Where typing goes back to: the keypad's field while it is open, else the terminal.
function focusTyping() {
  if (keypad.fieldOpen()) keypad.focusField();
  else terminal.focus();
}

function chosenProgram() {
  return document.querySelector('input[name="programma"]:checked').value;
}

// Shared memory, where the browser gives it to the page: else the programs built to wait
// without it run, slower with long output, and the status line says so at the first start.
const shared = typeof SharedArrayBuffer === 'function' && window.crossOriginIsolated;
const WITHOUT_SHARED_MEMORY = 'senza memoria condivisa: più lento con tabelle lunghe';
let saidMode = shared;

function start(program) {
  if (run) {
    close(run);
    run.output.cancel();
  }
  hideGraph();
  terminal.reset();
  const channel = (shared ? InputChannel : PostedChannel).create(COLUMNS, ROWS);
  const worker = new Worker('worker.js');
  const output = new OutputQueue(terminal, (count) => {
    channel.shown(count);
    showState();
  });
  const current = { program, worker, channel, output, ended: false };
  // Without shared memory the worker says on the channel's own port when it waits.
  channel.onchange = showState;
  current.tty = new LineDiscipline({
    echo: (text) => output.echo(text),
    deliver: (bytes) => {
      channel.write(bytes);
      showState();
    },
    interrupt: () => close(current),
    end: () => channel.close(),
  });
  worker.onmessage = (event) => receive(current, event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    ended(current);
  };
  if (shared) worker.postMessage({ program, memory: channel.memory });
  else worker.postMessage({ program, port: channel.remote }, [channel.remote]);
  run = current;
  showState();
  results.start(program);
  showKeyWait(current, false);
  if (!saidMode) {
    statusLine.textContent += ` (${WITHOUT_SHARED_MEMORY})`;
    keepOtherPrograms(program);
  }
  saidMode = true;
  focusTyping();
}

// The programs built without shared memory are not among the files the service worker takes
// at installation: the others than the one started are fetched too, so that it keeps them all
// for use with no network.
function keepOtherPrograms(started) {
  if (!navigator.serviceWorker?.controller) return;
  for (const choice of document.querySelectorAll('input[name="programma"]')) {
    if (choice.value === started) continue;
    for (const file of [`${choice.value}.js`, `${choice.value}.wasm`]) {
      fetch(`asincrono/${file}`).catch(() => {}); // with no network, nothing more to keep
    }
  }
}

// Ends the program's input: at a prompt it ends at once, as at the end of a pipe; busy, it
// is stopped when the grace time is over.
function close(current) {
  if (current.ended) return;
  current.channel.close();
  showState();
  setTimeout(() => ended(current), GRACE_MILLISECONDS);
}

function ended(current) {
  if (current.ended) return;
  current.ended = true;
  current.worker.terminate();
  if (current !== run) return;
  showState();
  hideGraph();
  keypad.keyAwaited(false);
  statusLine.classList.remove('atteso');
  statusLine.textContent = `${current.program} terminato: Ricomincia lo riavvia`;
}

function receive(current, message) {
  if (current.ended) return;
  switch (message.type) {
    case 'output': {
      if (current === run) current.output.push(message.bytes);
      else current.channel.shown(message.bytes.length);
      break;
    }
    case 'keyMode':
      if (message.on) current.tty.flush();
      showKeyWait(current, message.on);
      break;
    case 'waiting': // with shared memory: it waits for input, its state in the memory
      break;
    case 'graph':
      if (current === run) showGraph(message.rgba, message.width, message.height);
      break;
    case 'closeGraph':
      if (current === run) hideGraph();
      break;
    case 'results':
    case 'resultsDiscard':
    case 'resultsDone':
      if (current === run) results.receive(message);
      break;
    case 'exit':
      ended(current);
      break;
  }
  showState();
}

// The status line and the keypad say when a key is awaited: the program's own screen often
// does not.
function showKeyWait(current, on) {
  if (current !== run) return;
  statusLine.textContent = on ? KEY_WAIT : `${current.program} in esecuzione`;
  statusLine.classList.toggle('atteso', on);
  keypad.keyAwaited(on);
}

function showGraph(rgba, width, height) {
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  sizeGraph();
  overlay.hidden = false;
  canvas.focus();
}

function sizeGraph() {
  const size = graphSize(canvas.width, canvas.height, window);
  canvas.style.width = `${size.width}px`;
  canvas.style.height = `${size.height}px`;
}

function hideGraph() {
  if (overlay.hidden) return;
  overlay.hidden = true;
  focusTyping();
}

// A key or a click on the graph is one key press for the program's key wait.
function pressKey() {
  if (!run || run.ended) return;
  run.channel.write(new Uint8Array([0x0d]));
  showState();
}

// What the keyboard, a paste or the keypad typed.
function typeIn(data) {
  if (run && !run.ended) run.tty.type(data, run.channel.keyMode());
}

// Copying a selection is no Ctrl-C for the program, and a paste is the browser's own: the
// terminal types the pasted text. Tab leaves the terminal for the page's other controls.
function terminalKey(event) {
  if (event.type !== 'keydown') return true;
  const command = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  if (command && key === 'c' && terminal.hasSelection()) {
    navigator.clipboard?.writeText(terminal.getSelection()).catch(() => {});
    event.preventDefault();
    return false;
  }
  if (command && key === 'v') return false;
  if (event.key === 'Tab' && !command && !event.altKey) return false;
  return true;
}

terminal.attachCustomKeyEventHandler(terminalKey);
terminal.onData(typeIn);
overlay.addEventListener('keydown', (event) => {
  // Tab moves between the graph and its button, which Enter and the space press.
  if (event.key === 'Tab') return;
  if (event.target !== canvas && (event.key === 'Enter' || event.key === ' ')) return;
  event.preventDefault();
  if (!event.repeat && !MODIFIERS.has(event.key)) pressKey();
});
overlay.addEventListener('click', (event) => {
  if (event.target === overlay || event.target === canvas) pressKey();
});
window.addEventListener('resize', () => {
  if (!overlay.hidden) sizeGraph();
});
document.getElementById('salva-immagine').addEventListener('click', () => {
  if (run) saveImage(canvas, run.program);
});
document.getElementById('salva-testo').addEventListener('click', () => {
  saveText(terminal, run ? run.program : chosenProgram(), { longer: run?.output.overflowed() });
});
document.getElementById('lettore').addEventListener('change', (event) => {
  terminal.options.screenReaderMode = event.target.checked;
});
restart.addEventListener('click', () => start(chosenProgram()));
for (const choice of document.querySelectorAll('input[name="programma"]')) {
  choice.addEventListener('change', () => start(chosenProgram()));
}

// A link may name the program to start with: index.html?programma=scelta
const named = query.get('programma');
const namedChoice = document.querySelector(`input[name="programma"][value="${named}"]`);
if (namedChoice) namedChoice.checked = true;

// isolation.js: the page may have to reload itself first, or cannot start here at all.
readyToRun((text) => (statusLine.textContent = text)).then((ready) => {
  if (ready) start(chosenProgram());
  else showState();
});
