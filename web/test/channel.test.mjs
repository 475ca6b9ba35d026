// The channel between the page and the program's worker: bytes in order across the ring's end
// and across the counters' wrap past 2^31, the end of input, timeouts, the output's wait for
// the terminal, and when the page may say that the program waits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Worker } from 'node:worker_threads';

import '../channel.js';

const { InputChannel } = globalThis;
const WRITTEN = 0;
const READ = 1;
const SENT = 6;
const SHOWN = 7;

function readAll(channel, size) {
  const got = [];
  const buffer = new Uint8Array(size);
  for (let n; (n = channel.read(buffer, 0)) > 0;) got.push(...buffer.subarray(0, n));
  return got;
}

// Where the counters start: fresh, near the ring's end, and just short of the int32 wrap.
for (const [name, start] of [['Fresh', 0], ['AcrossTheRingsEnd', 65536 - 7], ['AcrossTheWrap', 2 ** 31 - 7]]) {
  test(`BytesComeInOrder/${name}`, () => {
    const channel = InputChannel.create(80, 25);
    channel.slots[WRITTEN] = start;
    channel.slots[READ] = start;
    const bytes = Array.from({ length: 300 }, (_, i) => i % 251);
    assert.equal(channel.write(new Uint8Array(bytes.slice(0, 100))), true);
    assert.equal(channel.write(new Uint8Array(bytes.slice(100))), true);
    assert.deepEqual(readAll(channel, 64), bytes);
  });
}

test('AFullRingRefusesMore', () => {
  const channel = InputChannel.create(80, 25);
  channel.slots[WRITTEN] = channel.slots[READ] = 2 ** 31 - 1000;
  assert.equal(channel.write(new Uint8Array(65536)), true);
  assert.equal(channel.write(new Uint8Array(1)), false);
  assert.equal(readAll(channel, 4096).length, 65536);
  assert.equal(channel.write(new Uint8Array(1)), true);
});

test('TimeOutThenEndOfInputAfterTheLastByte', () => {
  const channel = InputChannel.create(80, 25);
  const buffer = new Uint8Array(8);
  assert.equal(channel.read(buffer, 10), 0);
  channel.write(new Uint8Array([7]));
  channel.close();
  assert.equal(channel.read(buffer, -1), 1);
  assert.equal(channel.read(buffer, -1), -1);
  assert.equal(channel.write(new Uint8Array([8])), false);
});

test('OutputGoesOnWhileTheTerminalKeepsUpAcrossTheWrap', () => {
  const channel = InputChannel.create(80, 25);
  channel.slots[SENT] = channel.slots[SHOWN] = 2 ** 31 - 100;
  for (let i = 0; i < 8; ++i) {
    assert.equal(channel.sent(64 * 1024), true);
    channel.shown(64 * 1024);
  }
  assert.equal(channel.sent(InputChannel.AHEAD), true); // at most that far ahead
  channel.close();
  assert.equal(channel.sent(1), false); // too far ahead: waits, and ends when closed
});

// The page closes the input just as the worker is about to wait, after its last look at the
// memory: the wait must not miss it. The worker's `waits` is called in that very gap, so here it
// closes; a read that missed the close would wait for ever.
test('ACloseJustBeforeTheWaitEndsIt', () => {
  const page = InputChannel.create(80, 25);
  const worker = new InputChannel(page.memory, () => page.close());
  assert.equal(worker.read(new Uint8Array(8), -1), -1);
});

// The same for a write: the read gets the byte.
test('AWriteJustBeforeTheWaitIsRead', () => {
  const page = InputChannel.create(80, 25);
  const worker = new InputChannel(page.memory, () => page.write(new Uint8Array([5])));
  const buffer = new Uint8Array(8);
  assert.equal(worker.read(buffer, -1), 1);
  assert.equal(buffer[0], 5);
});

// A worker thread over the channel's memory, as the page's worker: on each message it counts
// `output` bytes as sent, then reads with the given time limit, and answers what it read; it
// says 'waits' as it starts to wait with no time limit, as the page's worker tells the page.
function reader(channel) {
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     import(workerData.channel).then(() => {
       const channel = new globalThis.InputChannel(workerData.memory, () => parentPort.postMessage('waits'));
       const buffer = new Uint8Array(64);
       parentPort.on('message', ({ output, milliseconds }) => {
         if (output) channel.sent(output);
         parentPort.postMessage(channel.read(buffer, milliseconds));
       });
       parentPort.postMessage('ready');
     });`,
    { eval: true, workerData: { memory: channel.memory, channel: new URL('../channel.js', import.meta.url).href } },
  );
  const answers = [];
  const said = { waits: 0 };
  let wake = () => {};
  worker.on('message', (answer) => {
    if (answer === 'waits') ++said.waits;
    else answers.push(answer);
    wake();
  });
  const next = async () => {
    while (answers.length === 0) await new Promise((resolve) => (wake = resolve));
    return answers.shift();
  };
  // Until the worker has said it waits, once more than `before` times: all the page learns.
  const waits = async (before) => {
    while (said.waits <= before) await new Promise((resolve) => (wake = resolve));
  };
  return { worker, next, waits, said };
}

test('WaitingOnlyWhileTheWorkerWaitsWithEverythingReadAndShown', async () => {
  const channel = InputChannel.create(80, 25);
  const { worker, next, waits } = reader(channel);
  try {
    assert.equal(await next(), 'ready');
    assert.equal(channel.waiting(), false); // not reading yet

    worker.postMessage({ milliseconds: -1 });
    await waits(0); // said once the flag is set: the page, told, sees the wait
    assert.equal(channel.waiting(), true);
    channel.write(new Uint8Array([1, 2]));
    assert.equal(channel.waiting(), false); // the flag is still set: the worker has not woken
    assert.equal(await next(), 2);

    // Output the terminal has not drawn yet: the screen is not what the program waits on.
    worker.postMessage({ output: 10, milliseconds: -1 });
    await waits(1);
    assert.equal(channel.waiting(), false);
    channel.shown(10);
    assert.equal(channel.waiting(), true);

    channel.close();
    assert.equal(channel.waiting(), false);
    assert.equal(await next(), -1);
  } finally {
    await worker.terminate();
  }
});

test('AWaitWithATimeLimitIsNoWaiting', async () => {
  const channel = InputChannel.create(80, 25);
  const { worker, next, said } = reader(channel);
  try {
    assert.equal(await next(), 'ready');
    worker.postMessage({ milliseconds: 200 });
    let seen = false;
    let answer;
    const done = next().then((value) => (answer = value));
    while (answer === undefined) {
      seen ||= channel.waiting();
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    await done;
    assert.equal(answer, 0);
    assert.equal(seen, false);
    assert.equal(said.waits, 0, 'nor said to be one');
  } finally {
    await worker.terminate();
  }
});
