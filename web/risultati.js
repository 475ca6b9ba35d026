// The results view ("Risultati"): beside the terminal on a wide screen, a tab of its own on a
// narrow one. It keeps the latest file of each name that the running program handed over
// (the worker's messages results, resultsDiscard, resultsDone) and, at the end of each
// choice, has the program's panel show them. A panel is a module of its own (PANELS); the view
// gives it a place, the tools of risultati-*.js, the projector mode and the print layout.

// Each program's panel: a module whose default export is { title, render(area, files, run) };
// render may give back the element to bring into sight (what the choice just computed).
const PANELS = {
  urna: './risultati-urna.js',
  scelta: './risultati-scelta.js',
};
// A print holds this many rows of a table at most; the CSV files hold them all.
const PRINTED_ROWS = 2000;

export class ResultsView {
  // root: the view's section; tabs: the tab list of narrow screens (its buttons name the
  // panes they show with aria-controls); resized(): the terminal to fit again.
  constructor(root, tabs, resized) {
    this.root = root;
    this.area = root.querySelector('.risultati-pannello');
    this.heading = root.querySelector('h2');
    this.files = new Map();
    this.program = null;
    this.panel = null;
    this.drawing = 0;
    this.resized = resized;
    this.tabs = [...tabs.querySelectorAll('[role="tab"]')];
    this.tabs.forEach((tab, index) => {
      tab.addEventListener('click', () => this.showTab(tab));
      tab.addEventListener('keydown', (event) => {
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (!step) return;
        const next = this.tabs[(index + step + this.tabs.length) % this.tabs.length];
        next.focus();
        this.showTab(next);
      });
    });
    root.querySelector('.proiettore').addEventListener('click', (event) => {
      const on = document.body.classList.toggle('proiettore');
      event.currentTarget.setAttribute('aria-pressed', String(on));
      document.dispatchEvent(new Event('risultati:stile'));
      this.resized();
    });
    root.querySelector('.stampa').addEventListener('click', () => this.print());
    window.addEventListener('afterprint', () => {
      for (const table of this.tables()) table.endPrint();
    });
  }

  // Shows the pane of `tab` (narrow screens), the other panes hidden.
  showTab(chosen) {
    for (const tab of this.tabs) {
      const on = tab === chosen;
      tab.setAttribute('aria-selected', String(on));
      tab.tabIndex = on ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')).classList.toggle('scheda-nascosta', !on);
      if (on) tab.classList.remove('nuovo');
    }
    this.resized();
  }

  // A new program: no results yet.
  start(program) {
    this.program = program;
    this.files = new Map();
    this.panel = null;
    ++this.drawing;
    this.heading.textContent = 'Risultati';
    this.area.replaceChildren(this.empty(program));
  }

  empty(program) {
    const text = document.createElement('p');
    text.className = 'vuoto';
    text.textContent = PANELS[program]
      ? 'I risultati appaiono qui alla fine di ogni scelta del programma: le tabelle, il ' +
        'grafico, i campioni, da scaricare e stampare.'
      : `${program} non ha ancora una vista dei risultati.`;
    return text;
  }

  receive(message) {
    switch (message.type) {
      case 'results':
        this.files.set(message.name, message.blob);
        break;
      case 'resultsDiscard':
        this.files.delete(message.name);
        break;
      case 'resultsDone':
        return this.draw();
    }
    return undefined;
  }

  // Has the panel show the files at hand; a later end of a choice supersedes it.
  async draw() {
    const ticket = ++this.drawing;
    const isCurrent = () => ticket === this.drawing;
    const program = this.program;
    if (!PANELS[program]) return;
    const panel = (await import(PANELS[program])).default;
    if (!isCurrent()) return;
    this.heading.textContent = panel.title;
    const area = document.createElement('div');
    const latest = await panel.render(area, new Map(this.files), { isCurrent, program });
    if (!isCurrent()) return;
    this.area.replaceChildren(...(area.childNodes.length ? area.childNodes : [this.empty(program)]));
    // What the choice just computed, in sight where the view scrolls by itself (beside the
    // terminal); a tab shows it from its top.
    if (latest && this.root.scrollHeight > this.root.clientHeight) {
      this.root.scrollTop += latest.getBoundingClientRect().top - this.root.getBoundingClientRect().top;
    }
    this.root.dataset.pronto = String(ticket);
    const title = latest?.querySelector('h3, h2')?.textContent;
    this.root.querySelector('.risultati-stato').textContent =
      `Risultati aggiornati${title ? `: ${title}` : ''} (${new Date().toLocaleTimeString('it-IT')})`;
    const resultsTab = this.tabs.find((tab) => tab.getAttribute('aria-controls') === this.root.id);
    if (resultsTab && resultsTab.getAttribute('aria-selected') !== 'true') resultsTab.classList.add('nuovo');
  }

  tables() {
    return [...this.area.querySelectorAll('.tabella')].map((element) => element.tabella).filter(Boolean);
  }

  // The whole view on paper: the tables' rows put in the document first.
  async print() {
    await Promise.all(this.tables().map((table) => table.printAll(PRINTED_ROWS)));
    window.print();
  }
}
