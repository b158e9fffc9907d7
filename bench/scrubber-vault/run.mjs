#!/usr/bin/env node
// scrubber's vault and file transport, through its test host (the same native side
// and command table as the window; the page's calls arrive over loopback HTTP):
//   - seal, open and save (seal + the vault and project writes, as the page's save
//     does) of a mapping vault with 100 and 5,000 entries,
//   - 20 MiB through write_file_b64 and read_file_b64, Base64 on the caller's side
//     included.
// Each figure is min / median / max over the runs. Budget: each under 1 s.
// Usage: bench/scrubber-vault/run.mjs [runs]   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { randomBytes, randomUUID } from 'node:crypto';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const program = join(build, 'bin', 'scrubber-testhost');
const runs = Number(process.argv[2] ?? 5);
if (!existsSync(program)) {
  console.error(`${program} is not built; run ./tolvar build first`);
  process.exit(1);
}

const work = mkdtempSync(join(tmpdir(), 'scrubber-bench-'));
const host = spawn(program, ['--port', '0', '--data-dir', join(work, 'data')], { stdio: ['ignore', 'pipe', 'inherit'] });
const ready = await new Promise((resolveReady, reject) => {
  createInterface({ input: host.stdout }).once('line', resolveReady);
  host.once('exit', (code) => reject(new Error(`testhost exited with ${code}`)));
});
const [, url, token] = ready.match(/^listening (\S+) token=(\S+)$/);

async function invoke(command, args = {}) {
  const response = await fetch(`${url}/invoke/${command}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
    body: JSON.stringify(args),
  });
  const reply = await response.json();
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

// A vault of `n` approved entries shaped as the page keeps them.
function vaultText(n) {
  const now = new Date().toISOString();
  const entries = Array.from({ length: n }, (_, i) => ({
    id: randomUUID(),
    originalValue: `Client Number ${i} (Pty) Ltd`,
    variants: [`Client Number ${i} (Pty) Ltd`, `CLIENT NUMBER ${i} PTY LTD`],
    normalizedKey: `org:client number ${i} pty ltd`,
    entityType: 'Client',
    placeholder: `Client-${String(i + 1).padStart(4, '0')}`,
    confidence: 'high',
    decision: 'approved',
    occurrences: 12,
    locations: Array.from({ length: 5 }, (_, j) => ({ file: 'trial-balance.xlsx', sheet: 'TB', cell: `B${j + 2}`, kind: 'cell' })),
    notes: [],
    reasons: ['company suffix'],
    createdAt: now,
    updatedAt: now,
  }));
  return JSON.stringify(
    { vaultVersion: 1, projectId: randomUUID(), projectName: 'Bench', createdAt: now, updatedAt: now, appVersion: '0.2.1', counters: { Client: n }, entries, runs: [], exports: [] },
    null,
    2,
  );
}

async function timed(fn) {
  const start = performance.now();
  await fn();
  return (performance.now() - start) / 1000;
}

function figure(label, seconds) {
  const sorted = [...seconds].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const fmt = (s) => `${s.toFixed(3)} s`;
  console.log(`${label.padEnd(36)} min ${fmt(sorted[0])}  median ${fmt(median)}  max ${fmt(sorted.at(-1))}  ${sorted.at(-1) < 1 ? 'within' : 'OVER'} 1 s`);
}

try {
  const project = join(work, 'project');
  const passphrase = 'bench passphrase';
  for (const n of [100, 5000]) {
    const plaintext = vaultText(n);
    const seal = [];
    const open = [];
    const save = [];
    let sealed = '';
    for (let i = 0; i < runs; i++) {
      seal.push(await timed(async () => (sealed = await invoke('vault_seal', { passphrase, plaintext }))));
      open.push(await timed(() => invoke('vault_open', { passphrase, vaultJson: sealed })));
      save.push(
        await timed(async () => {
          const text = await invoke('vault_seal', { passphrase, plaintext });
          await invoke('write_text_file', { path: join(project, '.tolvar-sanitizer', 'vault.enc.json'), contents: text, overwrite: true });
          await invoke('write_text_file', { path: join(project, '.tolvar-sanitizer', 'project.json'), contents: '{"projectId":"p","projectName":"Bench"}', overwrite: true });
        }),
      );
    }
    const kib = (Buffer.byteLength(plaintext) / 1024).toFixed(0);
    figure(`seal, ${n} entries (${kib} KiB)`, seal);
    figure(`open, ${n} entries`, open);
    figure(`save, ${n} entries`, save);
  }

  const bytes = randomBytes(20 * 1024 * 1024);
  const target = join(project, 'sanitized-output', 'xlsx', 'big.bin');
  const write = [];
  const read = [];
  for (let i = 0; i < runs; i++) {
    write.push(await timed(() => invoke('write_file_b64', { path: target, dataB64: bytes.toString('base64'), overwrite: true })));
    read.push(
      await timed(async () => {
        const back = Buffer.from(await invoke('read_file_b64', { path: target }), 'base64');
        if (!back.equals(bytes)) throw new Error('read_file_b64 gave other bytes');
      }),
    );
  }
  figure('write_file_b64, 20 MiB', write);
  figure('read_file_b64, 20 MiB', read);
} finally {
  host.kill();
  rmSync(work, { recursive: true, force: true });
}
