// The worker that runs one program: the host its console and graphics screen talk to.
// Reads block here, on the channel's shared memory, so the page itself never waits; where the
// page has no shared memory, the programs built to wait without blocking (asincrono/) wait
// for the channel's messages instead.
//
// What a host gives the program (the node runner, run.mjs, gives the same for a pipe):
//   terminal            true: a terminal with key waits and a progress bar
//   read(buffer, ms)    typed bytes: how many, 0 when the time ran out, -1 at the end
//   write(bytes)        program output; false when it could not be written (the node
//                       runner's closed pipe; here it waits while the terminal is far
//                       behind, and drops what a closed program still writes)
//   columns(), rows()   the terminal's size
//   keyMode(on)         the program waits for one key: no echo, no line editing
//   showGraph(rgba, width, height), closeGraph()   the graphics screen (urna)
//   results(name, bytes, last), resultsDiscard(name), resultsDone()
//                       the program's record of its results: a file's chunks in order (the
//                       last, possibly empty, says so), a file no longer true, and the end of
//                       a choice's files. A host without them (the node runner) gets none.
'use strict';

importScripts('channel.js');

// The factory that a program's build defines: create and the program's name with a capital
// (web/emscripten.cmake names it so).
const factoryOf = (program) => `create${program[0].toUpperCase()}${program.slice(1)}`;

onmessage = (event) => {
  const { program, memory, port } = event.data;
  if (!/^[a-z]+$/.test(program)) throw new Error(`no program ${program}`);
  const channel = memory
    ? new InputChannel(memory, () => postMessage({ type: 'waiting' }))
    : new PostedChannel.Worker(port);
  const folder = memory ? '' : 'asincrono/';
  // The chunks of each file still being written; a whole file goes to the page as one Blob.
  const chunks = new Map();
  importScripts(`${folder}${program}.js`);
  const create = self[factoryOf(program)];
  if (typeof create !== 'function') throw new Error(`no program ${program}`);
  create({
    locateFile: (file) => folder + file,
    host: {
      terminal: true,
      read: (buffer, milliseconds) => channel.read(buffer, milliseconds),
      // Once the page has closed the program, its terminal goes to the next one: what the
      // program still writes is dropped, not refused, so that it ends as at the end of a
      // pipe's input and not as with output that could not be written.
      write: (bytes) => {
        if (channel.closed()) return true;
        const count = bytes.length;
        postMessage({ type: 'output', bytes }, [bytes.buffer]);
        const caughtUp = channel.sent(count);
        return caughtUp instanceof Promise ? caughtUp.then(() => true) : true;
      },
      columns: () => channel.columns(),
      rows: () => channel.rows(),
      keyMode: (on) => {
        channel.setKeyMode(on);
        postMessage({ type: 'keyMode', on });
      },
      showGraph: (rgba, width, height) =>
        postMessage({ type: 'graph', rgba, width, height }, [rgba.buffer]),
      closeGraph: () => postMessage({ type: 'closeGraph' }),
      results: (name, bytes, last) => {
        if (!chunks.has(name)) chunks.set(name, []);
        if (bytes.length > 0) chunks.get(name).push(bytes);
        if (!last) return;
        const blob = new Blob(chunks.get(name), { type: 'text/csv;charset=utf-8' });
        chunks.delete(name);
        postMessage({ type: 'results', name, blob });
      },
      resultsDiscard: (name) => {
        chunks.delete(name);
        postMessage({ type: 'resultsDiscard', name });
      },
      resultsDone: () => postMessage({ type: 'resultsDone' }),
    },
    onExit: (status) => postMessage({ type: 'exit', status }),
    onAbort: (reason) => postMessage({ type: 'exit', status: -1, reason: String(reason) }),
  });
};
