// compile_lease of a 600-period lease (50 years, monthly in arrears) through
// leasedesk's test host, as the editor calls it: the command's time from request to
// the last byte of the reply. Prints the median and p95 of 50 calls after 5 warm-up
// calls, and the reply's size. Run after ./tolvar build:
//   node bench/lease-compile/testhost_bench.mjs [calls, default 50]
// Budget: 15 ms through the test host.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const root = new URL('../../', import.meta.url).pathname;
const calls = Number(process.argv[2] ?? 50);

const input = {
  framework: 'fullIfrs',
  contract: {
    leaseNumber: 'BENCH-600',
    provider: 'Bench Properties',
    startDate: '2025-01-01',
    contractEndDate: '2074-12-31',
    assetValue: 25000000,
  },
  financial: {
    borrowingRatePercent: 11.25,
    paymentFrequency: 'arrears',
    paymentInterval: 'monthly',
    paymentAmount: 48500,
    rateSource: 'incrementalBorrowing',
  },
  ifrs16Exemptions: { shortTermExemption: false, lowValueExemption: false },
  modifications: [],
};
const body = JSON.stringify({ input });

function invoke(port, token) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const req = request({ host: '127.0.0.1', port, method: 'POST', path: '/invoke/compile_lease',
      headers: { 'x-tolvar-token': token, 'content-type': 'application/json', 'content-length': Buffer.byteLength(body) } }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ ms: performance.now() - started, text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

const dir = mkdtempSync(join(tmpdir(), 'bench-compile-'));
const host = spawn(join(root, 'build/bin/leasedesk-testhost'), ['--port', '0', '--data-dir', dir], {
  stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: dir, XDG_DATA_HOME: dir } });
try {
  const line = await new Promise((resolve) => createInterface({ input: host.stdout }).once('line', resolve));
  const [, port, token] = line.match(/:(\d+) token=([0-9a-f]+)$/);
  const first = await invoke(port, token);
  const reply = JSON.parse(first.text);
  if (!reply.ok) throw new Error(`compile_lease failed: ${JSON.stringify(reply.error)}`);
  const periods = (reply.value.result ?? reply.value).amortization?.length;
  for (let i = 0; i < 4; i++) await invoke(port, token);
  const times = [];
  for (let i = 0; i < calls; i++) times.push((await invoke(port, token)).ms);
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  console.log(`compile_lease, ${periods ?? '?'} schedule rows, reply ${(first.text.length / 1e3).toFixed(0)} kB: ` +
    `median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms over ${calls} calls through the test host`);
} finally {
  host.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
