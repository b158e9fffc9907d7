// get_leases through the test host for registers of sealed leases, and get_app_config
// sent while it runs. Makes each data folder with bench_lease_portfolio (kept under
// the folder given, default a temporary one), starts build/bin/leasedesk-testhost on
// it and prints the figures. Run after ./tolvar build and
// `ninja -C build bench_lease_portfolio`:
//   node bench/lease-portfolio/testhost_bench.mjs [counts, default 100,1000,5000] [folder]
// Budgets at 1,000 leases: get_leases within 0.5 s, get_app_config within 50 ms.
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const root = new URL('../../', import.meta.url).pathname;
const counts = (process.argv[2] ?? '100,1000,5000').split(',').map(Number);
const folder = process.argv[3] ?? mkdtempSync(join(tmpdir(), 'bench-testhost-'));

// One POST, timed to the last byte of the reply; with `digest`, the reply's SHA-256
// too (taken after the timing), so that replies of two builds can be compared.
function invoke(port, token, command, digest = false) {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const req = request({ host: '127.0.0.1', port, method: 'POST', path: `/invoke/${command}`,
      headers: { 'x-tolvar-token': token, 'content-type': 'application/json', 'content-length': 2 } }, (res) => {
      let bytes = 0;
      const chunks = [];
      res.on('data', (chunk) => {
        bytes += chunk.length;
        if (digest) chunks.push(chunk);
      });
      res.on('end', () => {
        const ms = performance.now() - started;
        const sha = digest ? createHash('sha256').update(Buffer.concat(chunks)).digest('hex') : undefined;
        resolve({ ms, bytes, sha });
      });
    });
    req.on('error', reject);
    req.end('{}');
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const rows = [];
for (const count of counts) {
  const dir = join(folder, `leases-${count}`);
  if (!existsSync(join(dir, 'lease_register.json'))) {
    execFileSync(join(root, 'build/bench/bench_lease_portfolio'), [String(count), '1', dir], { stdio: 'ignore' });
  }
  const host = spawn(join(root, 'build/bin/leasedesk-testhost'), ['--port', '0', '--data-dir', dir], {
    stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: dir, XDG_DATA_HOME: dir } });
  const line = await new Promise((resolve) => createInterface({ input: host.stdout }).once('line', resolve));
  const [, port, token] = line.match(/:(\d+) token=([0-9a-f]+)$/);
  // Warm: the register in the page cache. Its digest identifies the reply's bytes.
  const { sha } = await invoke(port, token, 'get_leases', true);
  const leases = [];
  const config = [];
  let bytes = 0;
  for (let run = 0; run < 5; run++) {
    const running = invoke(port, token, 'get_leases');
    await new Promise((r) => setTimeout(r, 20));
    config.push((await invoke(port, token, 'get_app_config')).ms);
    const done = await running;
    leases.push(done.ms);
    bytes = done.bytes;
  }
  host.kill('SIGTERM');
  rows.push({ count, leases: median(leases), config: median(config), bytes });
  console.log(`${String(count).padStart(5)} leases: get_leases ${median(leases).toFixed(0).padStart(5)} ms ` +
    `(reply ${(bytes / 1e6).toFixed(1)} MB, sha256 ${sha.slice(0, 16)}), get_app_config during it ${median(config).toFixed(1)} ms (median of 5)`);
}
for (let i = 1; i < rows.length; i++) {
  const a = rows[i - 1];
  const b = rows[i];
  console.log(`${a.count} -> ${b.count} leases: time x${(b.leases / a.leases).toFixed(2)} for x${(b.count / a.count).toFixed(0)} leases`);
}
