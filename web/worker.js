// The worker that runs one program: the host its console and graphics screen talk to.
// Reads block here, on the channel's shared memory, so the page itself never waits.
//
// What a host gives the program (the node runner, run.mjs, gives the same for a pipe):
//   terminal            true: a terminal with key waits and a progress bar
//   read(buffer, ms)    typed bytes: how many, 0 when the time ran out, -1 at the end
//   write(bytes)        program output; false when nobody can see it any more
//                       (here it waits while the terminal is far behind)
//   columns(), rows()   the terminal's size
//   keyMode(on)         the program waits for one key: no echo, no line editing
//   showGraph(rgba, width, height), closeGraph()   the graphics screen (urna)
'use strict';

importScripts('channel.js');

const factories = { urna: 'createUrna', scelta: 'createScelta' };

onmessage = (event) => {
  const { program, memory } = event.data;
  if (!(program in factories)) throw new Error(`no program ${program}`);
  const channel = new InputChannel(memory);
  importScripts(`${program}.js`);
  self[factories[program]]({
    host: {
      terminal: true,
      read: (buffer, milliseconds) => channel.read(buffer, milliseconds),
      write: (bytes) => {
        if (channel.closed()) return false;
        const count = bytes.length;
        postMessage({ type: 'output', bytes }, [bytes.buffer]);
        return channel.sent(count);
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
    },
    onExit: (status) => postMessage({ type: 'exit', status }),
    onAbort: (reason) => postMessage({ type: 'exit', status: -1, reason: String(reason) }),
  });
};
