// The channel where the page has no shared memory, both sides in one thread: bytes in order
// across the messages, reads that wait for input or a time, the end of input, the output's
// wait for the terminal, and when the page may say that the program waits.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import '../channel.js';

const { PostedChannel } = globalThis;

// The page's side and the worker's, joined by the page's port pair, closed after the test
// (an open port keeps node running).
function pair(t) {
  const page = PostedChannel.create(80, 25);
  const worker = new PostedChannel.Worker(page.remote);
  t.after(() => {
    page.port.close();
    worker.port.close();
  });
  return { page, worker };
}

// Until every message posted so far, each way, has arrived: a mark behind them, in order.
const MARK = 'mark';
function through(from, to) {
  return new Promise((resolve) => {
    const handle = to.onmessage;
    to.onmessage = (event) => {
      if (event.data !== MARK) return handle(event);
      to.onmessage = handle;
      resolve();
    };
    from.postMessage(MARK);
  });
}
const settled = (page, worker) => Promise.all([through(page.port, worker.port), through(worker.port, page.port)]);

test('BytesComeInOrderAcrossMessagesAndShortReads', async (t) => {
  const { page, worker } = pair(t);
  const bytes = Array.from({ length: 300 }, (_, i) => i % 251);
  assert.equal(page.write(new Uint8Array(bytes.slice(0, 100))), true);
  assert.equal(page.write(new Uint8Array(bytes.slice(100))), true);
  await settled(page, worker);
  const got = [];
  const buffer = new Uint8Array(64);
  for (let n; (n = worker.read(buffer, 0)) > 0;) got.push(...buffer.subarray(0, n));
  assert.deepEqual(got, bytes);
  assert.deepEqual([worker.columns(), worker.rows()], [80, 25]);
  page.close();
});

test('AReadWaitsForInputThenForTheTimeThenSeesTheEnd', async (t) => {
  const { page, worker } = pair(t);
  const buffer = new Uint8Array(8);
  const waited = worker.read(buffer, -1);
  assert.ok(waited instanceof Promise);
  page.write(new Uint8Array([65, 66]));
  assert.equal(await waited, 2);
  assert.deepEqual([...buffer.subarray(0, 2)], [65, 66]);
  // No time to wait still takes what the page posted before.
  page.write(new Uint8Array([67]));
  assert.equal(await worker.read(buffer, 0), 1);
  const timed = worker.read(buffer, 30);
  await settled(page, worker);
  assert.equal(page.waiting(), false, 'a wait with a time limit is no waiting');
  assert.equal(await timed, 0);
  page.close();
  assert.equal(await worker.read(buffer, -1), -1);
  assert.equal(page.write(new Uint8Array([68])), false);
});

test('OutputWaitsWhileTheTerminalIsFarBehind', async (t) => {
  const { page, worker } = pair(t);
  assert.equal(worker.sent(PostedChannel.AHEAD), true);
  const behind = worker.sent(2);
  assert.ok(behind instanceof Promise);
  let done = false;
  behind.then(() => (done = true));
  page.shown(1);
  await settled(page, worker);
  assert.equal(done, false, 'still more than the limit behind');
  page.shown(PostedChannel.AHEAD);
  assert.equal(await behind, true);
  // Closed meanwhile: nobody is looking any more.
  worker.sent(2 * PostedChannel.AHEAD);
  const closed = worker.sent(1);
  page.close();
  assert.equal(await closed, false);
});

test('WaitingOnlyWhileTheWorkerWaitsWithEverythingReadAndShown', async (t) => {
  const { page, worker } = pair(t);
  // What the page sees each time the worker's word on its state arrives.
  const told = [];
  page.onchange = () => told.push([page.waiting(), page.keyMode()]);
  const buffer = new Uint8Array(8);
  worker.sent(5);
  const waited = worker.read(buffer, -1);
  await settled(page, worker);
  assert.equal(page.waiting(), false, 'its output not drawn yet');
  page.shown(5);
  assert.equal(page.waiting(), true);
  page.write(new Uint8Array([49]));
  assert.equal(page.waiting(), false, 'a byte not read yet');
  assert.equal(await waited, 1);
  await settled(page, worker);
  assert.equal(page.waiting(), false, 'read, and busy again');
  worker.setKeyMode(true);
  const key = worker.read(buffer, -1);
  await settled(page, worker);
  assert.deepEqual([page.waiting(), page.keyMode()], [true, true]);
  assert.deepEqual(told.at(-1), [true, true], 'told when it started to wait');
  page.close();
  assert.equal(page.waiting(), false, 'closed');
  assert.equal(await key, -1);
});
