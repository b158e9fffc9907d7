#!/usr/bin/env node
// What fuelbook's document saves cost the native process, counted rather than timed (so
// the figures hold on a loaded machine): the minor page faults, CPU time and resident size
// of the test host around each save_diesel_document (from /proc/<pid>/stat), for a 1 MB
// save and then three 10 MB saves, as bench.ts orders them. The first 10 MB save of a run
// grows the heap to hold the parsed document; later ones reuse it.
// Usage: bench/fuelbook-store/saveFaults.mjs   (after ./tolvar build)
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { startFuelbookTesthost } from './testhostProcess.mjs';

function documentOf(bytes) {
  const movements = [];
  const doc = { schemaVersion: 5, business: { name: 'Bench Farming' }, movements };
  for (let size = 0; size < bytes; ) {
    const i = movements.length;
    const row = { id: `mv-${i}`, date: `2026-03-${String(1 + (i % 28)).padStart(2, '0')}`, litresMl: 1000 + i,
      memo: `Sheet ACME-T01-2026-W10 row ${i}`, assetCode: `TR${i % 40}`, operatorCode: `OP${i % 9}` };
    movements.push(row);
    size += JSON.stringify(row).length + 1;
  }
  return doc;
}

// Minor faults, CPU ms (user + system) and resident MiB of `pid`.
function sample(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  const ticks = 100;
  return { faults: Number(fields[7]), cpuMs: ((Number(fields[11]) + Number(fields[12])) * 1000) / ticks,
    rssMiB: (Number(fields[21]) * 4096) / 1048576 };
}

const dataDir = mkdtempSync(join(tmpdir(), 'fuelbook-faults-'));
const { child, url, token } = await startFuelbookTesthost(join(dataDir, 'data'));
try {
  const invoke = async (command, args) => {
    const response = await fetch(`${url}/invoke/${command}`, { method: 'POST', headers: { 'content-type': 'application/json', 'x-tolvar-token': token }, body: JSON.stringify(args) });
    const reply = await response.json();
    if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
    return reply.value;
  };
  const ws = (await invoke('load_diesel_workspace', {})).workspace;
  console.log(`machine load average (1 min) at the start: ${loadavg()[0].toFixed(1)}`);
  for (const mb of [1, 10, 10, 10]) {
    const document = documentOf(mb * 1e6);
    const before = sample(child.pid);
    await invoke('save_diesel_document', { entityId: ws.activeEntityId, expectedWorkspaceRevision: ws.revision, allowUnregisteredEntity: false, document });
    const after = sample(child.pid);
    console.log(`save ${mb} MB: ${after.faults - before.faults} page faults, CPU ${(after.cpuMs - before.cpuMs).toFixed(0)} ms, ` +
      `resident ${before.rssMiB.toFixed(0)} -> ${after.rssMiB.toFixed(0)} MiB`);
  }
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
} finally {
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
}
