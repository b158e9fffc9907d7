#!/usr/bin/env node
// fuelbook's document saves and byte transfers through the test host, as the page makes
// them. Saves of 1, 10 and 25 MB company documents (5 each): the time from request to
// reply, and the longest stall of the main loop meanwhile, measured by a sync command
// (get_diesel_data_dir) sent back to back while the save runs on the task pool. Byte
// transfers of 25, 60 and 100 MiB: a returned PDF read into the caller (refused above its
// 25 MiB import limit), a retained company file read into the caller
// (read_diesel_retention_file, three times each: the call until its reply envelope is
// in, then the fetch of its bytes by the envelope's token; the 100 MiB file is over the
// 60 MiB retained-file limit and is refused), and an export's bytes sent as Base64 (the
// save dialog answered with a path in the temporary folder).
// Budget: 10 MB save under 1 s with no stall over 100 ms; a 60 MiB read under 3 s (the
// window's figure, bench.ts, is the user's; this one is the test transport's).
// Usage: bench/fuelbook-store/run.mjs   (after ./tolvar build)
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { plantedByte, plantRetainedFiles, RETAINED_MIB, retainedPath } from './retainedFiles.mjs';
import { startFuelbookTesthost } from './testhostProcess.mjs';

// A company document of movements until its JSON text reaches the size asked for.
function documentOf(bytes) {
  const movements = [];
  const doc = { business: { name: 'Karoo Diesel (Pty) Ltd' }, movements, updatedAt: '2026-07-01T00:00:00.000Z' };
  const step = 2000;
  while (JSON.stringify(doc).length < bytes) {
    for (let i = 0; i < step; i++) {
      const n = movements.length;
      movements.push({
        id: `mv-${n}`, type: 'tank_issue', status: 'posted', date: '2026-07-01', litresMl: 123456 + n,
        sourceAccountId: 'acc-tank-ta1', destinationAccountId: `acc-asset-tr${n % 40}`, sheetId: 'KARO-TA1-2026-W27',
        sheetRowId: `row-${n}`, memo: `Sheet KARO-TA1-2026-W27 row ${n}`, createdAt: '2026-07-01T08:00:00.000Z',
      });
    }
  }
  return doc;
}

const ms = (x) => `${x.toFixed(0)} ms`;
const dataDir = mkdtempSync(join(tmpdir(), 'fuelbook-bench-'));
const { child, url, token } = await startFuelbookTesthost(join(dataDir, 'data'));
try {
  const post = (path, body) =>
    fetch(`${url}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', 'x-tolvar-token': token }, body });
  const invokeText = async (command, body) => {
    const response = await post(`/invoke/${command}`, body);
    return response.text();
  };
  // The bytes a bytes reply's envelope names, fetched once as the page's bridge does.
  const replyBytes = async (bytesToken) => {
    const response = await fetch(`${url}/__tolvar/reply-bytes/${bytesToken}`, { headers: { 'x-tolvar-token': token } });
    if (!response.ok) throw new Error(`GET reply bytes: ${response.status}`);
    return Buffer.from(await response.arrayBuffer());
  };
  const invoke = async (command, args) => {
    const reply = JSON.parse(await invokeText(command, JSON.stringify(args)));
    if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
    return reply.value;
  };

  const ws = (await invoke('load_diesel_workspace', {})).workspace;
  console.log(`machine load average (1 min) at the start: ${loadavg()[0].toFixed(1)}`);
  for (const mb of [1, 10, 25]) {
    const body = JSON.stringify({
      entityId: ws.activeEntityId, expectedWorkspaceRevision: ws.revision, allowUnregisteredEntity: false,
      document: documentOf(mb * 1000 * 1000),
    });
    const times = [];
    const stalls = [];
    for (let run = 0; run < 5; run++) {
      let done = false;
      let longest = 0;
      const pinger = (async () => {
        while (!done) {
          const start = performance.now();
          await invoke('get_diesel_data_dir', {});
          longest = Math.max(longest, performance.now() - start);
        }
      })();
      const start = performance.now();
      const reply = JSON.parse(await invokeText('save_diesel_document', body));
      times.push(performance.now() - start);
      done = true;
      await pinger;
      stalls.push(longest);
      if (!reply.ok) throw new Error(JSON.stringify(reply.error));
    }
    times.sort((a, b) => a - b);
    stalls.sort((a, b) => a - b);
    const against = mb === 10
      ? ` (budget: under 1 s, ${times[2] < 1000 ? 'met' : 'NOT met'}; no stall over 100 ms, ${stalls[4] <= 100 ? 'met' : 'NOT met'})`
      : '';
    console.log(`save ${mb} MB: median ${ms(times[2])}, worst ${ms(times[4])}; longest main-loop answer ${ms(stalls[4])}${against}`);
  }

  for (const mib of [25, 60, 100]) {
    const bytes = Buffer.alloc(mib * 1048576, 7);
    bytes.write('%PDF-1.7\n', 0);
    const source = join(dataDir, `sheet-${mib}.pdf`);
    writeFileSync(source, bytes);
    let start = performance.now();
    const read = JSON.parse(await invokeText('read_returned_weekly_sheet_pdf', JSON.stringify({ sourcePath: source })));
    const readOk = read.ok && (await replyBytes(read.bytes)).length === bytes.length;
    const readMs = performance.now() - start;
    const sent = bytes.subarray(0, Math.min(bytes.length, 100 * 1048576));
    sent.write('PK\u0003\u0004', 0, 'latin1');
    await post('/test/dialogs', JSON.stringify({ answers: [join(dataDir, `out-${mib}.xlsx`)] }));
    const body = JSON.stringify({ bytesBase64: sent.toString('base64'), suggestedName: `pack-${mib}.xlsx` });
    start = performance.now();
    const exported = await invokeText('export_diesel_evidence_workbook', body);
    const exportMs = performance.now() - start;
    console.log(`${mib} MiB: PDF read ${readOk ? ms(readMs) : 'refused (above the 25 MiB import limit)'}; ` +
      `export ${exported.startsWith('{"ok":true') ? ms(exportMs) : `refused (${exported.slice(0, 120)})`}`);
  }
  plantRetainedFiles(join(dataDir, 'data', 'entities', ws.activeEntityId));
  for (const mib of RETAINED_MIB) {
    const body = JSON.stringify({ entityId: ws.activeEntityId, relativePath: retainedPath(mib) });
    const calls = [];
    const totals = [];
    for (let run = 0; run < 3; run++) {
      const start = performance.now();
      const text = await invokeText('read_diesel_retention_file', body);
      const called = performance.now();
      const reply = JSON.parse(text);
      if (!reply.ok) {
        console.log(`${mib} MiB retained-file read: refused in ${ms(called - start)}, over the 60 MiB retained-file limit (${reply.error})`);
        break;
      }
      const bytes = await replyBytes(reply.bytes);
      totals.push(performance.now() - start);
      calls.push(called - start);
      for (let i = 0; i < bytes.length; i += 4093) {
        if (bytes.length !== mib * 1048576 || bytes[i] !== plantedByte(i)) throw new Error(`the ${mib} MiB read gave other bytes`);
      }
    }
    if (totals.length === 0) continue;
    const median = (xs) => xs.slice().sort((a, b) => a - b)[1];
    const against = mib === 60 ? ` (budget, in the window: under 3 s; here ${median(totals) < 3000 ? 'met' : 'NOT met'})` : '';
    console.log(`${mib} MiB retained-file read: median ${ms(median(totals))} of ${totals.map((t) => t.toFixed(0)).join(', ')} ms ` +
      `(the call until its envelope ${ms(median(calls))})${against}`);
  }
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
} finally {
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
}
