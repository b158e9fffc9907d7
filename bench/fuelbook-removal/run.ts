// A company removal at its limits: 60 MiB of retained files and a document of about
// 20 MB. In Chromium against the test host, from "Backup & remove…" to the removal
// command: collecting the files, building and proving the retention workbook, and its
// save. Then the native removal alone (the backup's proof against the live company and
// the commit) in a fresh test host, with that process's peak memory.
// Budget: verification under 10 s and 2 GiB; build and proof under 60 s.
// Usage (after ./tolvar build): npx vite-node bench/fuelbook-removal/run.ts
import { createHash, randomFillSync } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { claimFixture } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import { launchChromium } from '../../e2e/lib/chromium';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost, type Testhost } from '../../e2e/lib/testhost';
import { largeDocument, RETAINED_BYTES } from './company';

const REMOVED = 'ent-bench-removed';
async function invoked<T>(host: Testhost, command: string, args?: unknown): Promise<T> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value as T;
}

function peakMemoryMiB(pid: number): number {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)![1]) / 1024;
}

// A data folder of its own, which the first host leaves for the second when it stops.
const host = await startTesthost('fuelbook', {}, { dataDir: freshDir('fuelbook-bench-data') });
const { workspace } = await invoked<{ workspace: { revision: number; activeEntityId: string; entities: unknown[] } }>(host, 'load_diesel_workspace');
// The open company is set up, so the page opens on its dashboard.
await invoked(host, 'save_diesel_document', { entityId: workspace.activeEntityId, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: false, document: claimFixture() });
const doc = largeDocument();
await invoked(host, 'save_diesel_document', { entityId: REMOVED, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: true, document: doc });
const at = '2026-04-15T08:00:00.000Z';
const next = await invoked<typeof workspace>(host, 'save_diesel_workspace', {
  expectedRevision: workspace.revision,
  workspace: { ...workspace, entities: [...(workspace.entities as { id: string }[]).map((e) => (e.id === workspace.activeEntityId ? { ...e, name: claimFixture().business.name } : e)), { id: REMOVED, name: 'Bench company', kind: 'client', createdAt: at, updatedAt: at }] },
});
const evidence = join(host.dataDir, 'entities', REMOVED, 'evidence');
mkdirSync(evidence, { recursive: true });
const documentBytes = statSync(join(host.dataDir, 'entities', REMOVED, 'document.json')).size;
const documentMB = documentBytes / 1e6;
// The page saves the document once more before its backup, which keeps the previous one as
// document.json.bak: three scans fill the rest of the 60 MiB of retained files.
const scanBytes = Math.floor((RETAINED_BYTES - documentBytes - 65_536) / 3);
for (const n of [1, 2, 3]) writeFileSync(join(evidence, `scan-${n}.pdf`), randomFillSync(Buffer.alloc(scanBytes)));

// The page: from the click to the removal command, which is held back.
const browser = await launchChromium();
const page = await browser.context.newPage();
page.on('dialog', (dialog) => void dialog.accept());
let reachedRemoval = 0;
// The page's steps by its requests: the last retained file read, the save's request and its answer.
let lastRead = 0;
let saveSent = 0;
let saveAnswered = 0;
page.on('requestfinished', (request) => {
  if (request.url().endsWith('/invoke/read_diesel_retention_file')) lastRead = performance.now();
  if (request.url().endsWith('/invoke/export_diesel_evidence_workbook')) saveAnswered = performance.now();
});
page.on('request', (request) => {
  if (request.url().endsWith('/invoke/export_diesel_evidence_workbook')) saveSent = performance.now();
});
let removalArgs: Record<string, unknown> = {};
await page.route('**/invoke/delete_diesel_entity', async (route) => {
  reachedRemoval = performance.now();
  removalArgs = JSON.parse(route.request().postData() ?? '{}');
  await route.abort();
});
await page.goto(host.url);
await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: 120_000 });
await page.locator('[data-page="company"]').click();
const saveAs = join(freshDir('fuelbook-bench-backup'), 'bench.xlsx');
await host.queueDialogAnswers([saveAs]);
// TOLVAR_BENCH_PROFILE=<file.cpuprofile> keeps the page's processor profile of the removal.
const profileFile = process.env.TOLVAR_BENCH_PROFILE;
const cdp = profileFile ? await browser.context.newCDPSession(page) : null;
if (cdp) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.start');
}
const clicked = performance.now();
await page.locator(`li[data-entity-id="${REMOVED}"]`).getByRole('button', { name: 'Backup & remove…' }).click();
const alert = page.getByRole('alert');
await alert.waitFor({ timeout: 600_000 });
if (!reachedRemoval) {
  console.log(`the page stopped before the removal: ${await alert.textContent()}`);
  await browser.close();
  await host.stop();
  process.exit(1);
}
if (cdp && profileFile) writeFileSync(profileFile, JSON.stringify((await cdp.send('Profiler.stop')).profile));
const pageSeconds = (reachedRemoval - clicked) / 1000;
console.log(`page: files collected, workbook built, proved and saved in ${pageSeconds.toFixed(1)} s`);
const seconds = (from: number, to: number) => ((to - from) / 1000).toFixed(1);
console.log(`  of which files listed and read ${seconds(clicked, lastRead)} s, workbook built, proved and hashed ${seconds(lastRead, saveSent)} s (budget 60 s), saved ${seconds(saveSent, saveAnswered)} s`);
await browser.close();
await host.stop();

// The native removal alone, in a fresh test host on the same data.
const verifier = await startTesthost('fuelbook', {}, { dataDir: host.dataDir });
const started = performance.now();
const reply = await verifier.invoke('delete_diesel_entity', removalArgs);
const nativeSeconds = (performance.now() - started) / 1000;
const peak = peakMemoryMiB(verifier.process.pid!);
await verifier.stop();
rmSync(host.dataDir, { recursive: true, force: true });
if (!reply.ok) throw new Error(`delete_diesel_entity: ${JSON.stringify(reply.error)}`);

const workbookMiB = statSync(saveAs).size / (1024 * 1024);
const sha = createHash('sha256').update(readFileSync(saveAs)).digest('hex');
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}; revision ${next.revision} -> ${(reply.value as { workspace: { revision: number } }).workspace.revision}`);
console.log(`company: document ${documentMB.toFixed(1)} MB, retained files 60 MiB; workbook ${workbookMiB.toFixed(1)} MiB (${sha.slice(0, 12)}…)`);
console.log(`native: removal with its proof in ${nativeSeconds.toFixed(1)} s (budget 10 s), peak memory ${peak.toFixed(0)} MiB (budget 2048 MiB)`);
