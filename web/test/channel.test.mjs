// The channel between the page and the program's worker: bytes in order across the ring's end
// and across the counters' wrap past 2^31, the end of input, timeouts, and the output's wait
// for the terminal.
import { test } from 'node:test';
import assert from 'node:assert/strict';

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
  assert.equal(channel.sent(1 << 20), true); // at most 1 MiB ahead
  channel.close();
  assert.equal(channel.sent(1), false); // too far ahead: waits, and ends when closed
});
