// The test host's request and reply boundary with leasedesk's real command table: a
// slow register read holds back neither get_app_config nor get_companies, a body
// above the limit is refused from its headers before it is sent, and every reply is
// UTF-8 even when the address names a byte that is not.
import { execFileSync } from 'node:child_process';
import { renameSync } from 'node:fs';
import { connect } from 'node:net';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, test } from 'vitest';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let host: Testhost;
beforeAll(async () => {
  host = await startTesthost('leasedesk');
  await host.invoke('create_company', { name: 'Bridge Test (Pty) Ltd', framework: 'fullIfrs', financialYearEndMonth: 2 });
});
afterAll(() => host?.stop());

// The raw response to a request whose head is written and whose body is never sent.
function headOnly(head: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const socket = connect(host.port, '127.0.0.1', () => socket.write(head));
    let text = '';
    socket.on('data', (d) => (text += d.toString('utf8')));
    socket.on('end', () => resolve(text));
    socket.on('error', (e) => (text ? resolve(text) : reject(e)));
  });
}

test('a register read that waits does not hold the page\'s other reads', async () => {
  // The register becomes a pipe nobody writes yet: get_leases waits on it.
  const register = join(host.dataDir, 'lease_register.json');
  const pipe = join(host.dataDir, 'register.fifo');
  execFileSync('mkfifo', [pipe]);
  renameSync(pipe, register);
  let leasesDone = false;
  const leases = host.invoke('get_leases').then((r) => ((leasesDone = true), r));
  await new Promise((r) => setTimeout(r, 200));
  const config = await host.invoke('get_app_config');
  const companies = await host.invoke('get_companies');
  expect(config.ok).toBe(true);
  expect(companies.ok).toBe(true);
  expect(leasesDone).toBe(false);
  // Writing the register lets get_leases finish with it.
  execFileSync('sh', ['-c', `printf '{"leases":[],"registerName":"Piped","schemaVersion":1}' > "${register}"`]);
  const reply = await leases;
  expect(reply).toMatchObject({ ok: true, value: { registerName: 'Piped', leases: [] } });
});

test('a body above 64 MiB is refused from its headers, before it is sent', async () => {
  const response = await headOnly(
    `POST /invoke/import_leases HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\nx-tolvar-token: ${host.token}\r\n` +
      `Content-Type: application/json\r\nContent-Length: 400000000\r\n\r\n`,
  );
  expect(response.startsWith('HTTP/1.1 413 ')).toBe(true);
  const body = JSON.parse(response.slice(response.indexOf('\r\n\r\n') + 4));
  expect(body).toEqual({
    ok: false,
    error: 'Invalid arguments for command import_leases: 400000000 bytes, more than the 64 MiB a command accepts.',
  });
});

test('a command name that is not UTF-8 comes back as U+FFFD', async () => {
  const response = await fetch(`${host.url}/invoke/%FF`, {
    method: 'POST',
    headers: { 'x-tolvar-token': host.token, 'content-type': 'application/json' },
    body: '{}',
  });
  const bytes = Buffer.from(await response.arrayBuffer());
  expect(bytes.includes(0xff)).toBe(false);
  expect(JSON.parse(bytes.toString('utf8'))).toEqual({ ok: false, error: 'Command \uFFFD not found.' });
});

test('an argument object of 100,000 keys is answered in linear time', async () => {
  // Judged by growth, not by a wall-clock limit: twice the keys must take about twice as
  // long (a reader that compares every key with every other would take four times as
  // long). Both sizes are past the processor's caches, so the step measures the reader,
  // not the caches: from 10,000 keys to 100,000 a linear reader took 10 to 41 times as
  // long. The two sizes take turns, five runs each, and the best of each counts: a spell
  // of the machine busy elsewhere falls on both sizes alike.
  const argsOf = (keys: number) => Object.fromEntries(Array.from({ length: keys }, (_, i) => [`k${i}`, i]));
  const timed = async (args: Record<string, number>) => {
    const started = performance.now();
    const reply = await host.invoke('get_app_config', args);
    expect(reply.ok).toBe(true);
    return performance.now() - started;
  };
  const [smallArgs, largeArgs] = [argsOf(50_000), argsOf(100_000)];
  let [small, large] = [Infinity, Infinity];
  for (let round = 0; round < 5; round++) {
    small = Math.min(small, await timed(smallArgs));
    large = Math.min(large, await timed(largeArgs));
  }
  expect(large / Math.max(small, 1), JSON.stringify({ small, large })).toBeLessThan(3);
}, patience(120_000));
