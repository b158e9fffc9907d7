// Removing a company as a new user would, in Chromium against the test host: a second
// company with two imported weekly-sheet PDFs is removed from the Company page through
// "Backup & remove…", its confirmation and the save dialog. The saved workbook is then
// read by an independent reader (openpyxl and Base64), which rebuilds the company's
// document and both PDFs byte for byte. A retained file that changes between the
// listing and its read stops the backup and keeps the company.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createHash } from 'node:crypto';
import type { Page } from 'playwright-core';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import { describe, expect, it } from 'vitest';
import { claimFixture } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import type { Testhost } from '../lib/testhost';

const session = browserSession('fuelbook', { hostPerTest: true });
const SECOND = 'ent-walk-second';

async function sheetPdf(week: string): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  const page = pdf.addPage([595, 842]);
  page.drawText(`Weekly diesel issue sheet ${week}`, { x: 48, y: 780, size: 16, font: await pdf.embedFont(StandardFonts.Helvetica) });
  return pdf.save();
}

const sha256 = (bytes: Uint8Array) => createHash('sha256').update(bytes).digest('hex');

async function invoked<T>(host: Testhost, command: string, args?: unknown): Promise<T> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value as T;
}

interface Workspace {
  revision: number;
  activeEntityId: string;
  entities: { id: string; name: string; kind: string; createdAt: string; updatedAt: string }[];
}

/** Two companies: the first open, the second with two returned sheet PDFs filed as its evidence. */
async function twoCompanies(host: Testhost): Promise<{ first: string; pdfs: Record<string, Uint8Array> }> {
  const { workspace } = await invoked<{ workspace: Workspace }>(host, 'load_diesel_workspace');
  const first = workspace.activeEntityId;
  await invoked(host, 'save_diesel_document', { entityId: first, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: false, document: claimFixture() });
  const second: DieselDocument = { ...claimFixture(), business: { ...claimFixture().business, name: 'Rietvlei Citrus Boerdery' } };
  await invoked(host, 'save_diesel_document', { entityId: SECOND, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: true, document: second });
  const at = '2026-04-15T08:00:00.000Z';
  const entry = { id: SECOND, name: 'Rietvlei Citrus Boerdery', kind: 'client', createdAt: at, updatedAt: at };
  let ws = await invoked<Workspace>(host, 'save_diesel_workspace', {
    expectedRevision: workspace.revision, workspace: { ...workspace, activeEntityId: SECOND, entities: [...workspace.entities, entry] },
  });

  const incoming = freshDir('fuelbook-returned');
  const pdfs: Record<string, Uint8Array> = {};
  for (const week of ['2026-W10', '2026-W11']) {
    const bytes = await sheetPdf(week);
    const source = join(incoming, `week ${week}.pdf`);
    writeFileSync(source, bytes);
    const stored = await invoked<{ managedPath: string; sha256: string }>(host, 'store_returned_weekly_sheet_pdf', {
      entityId: SECOND, sourcePath: source, expectedSha256: sha256(bytes),
    });
    pdfs[`evidence/returned-weekly-sheet-${stored.sha256}.pdf`] = bytes;
    second.evidence.push({
      id: `ev-${week}`, kind: 'weekly_sheet_pdf', localPath: stored.managedPath, mimeType: 'application/pdf', sheetId: '', formVersion: '',
      businessCode: '', tankCode: 'TA1', isoWeek: week, qualityWarnings: [], createdAt: at, notes: '', sha256: stored.sha256,
      originalFilename: `week ${week}.pdf`,
    } as DieselDocument['evidence'][number]);
  }
  await invoked(host, 'save_diesel_document', { entityId: SECOND, expectedWorkspaceRevision: ws.revision, allowUnregisteredEntity: false, document: second });
  // The open company carries its business name, so opening it saves no rename.
  const entities = ws.entities.map((e) => (e.id === first ? { ...e, name: claimFixture().business.name } : e));
  ws = await invoked<Workspace>(host, 'save_diesel_workspace', { expectedRevision: ws.revision, workspace: { ...ws, activeEntityId: first, entities } });
  return { first, pdfs };
}

async function openCompanyPage(host: Testhost): Promise<{ page: Page; dialogs: string[] }> {
  const page = await session.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  const dialogs: string[] = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.accept();
  });
  await page.goto(host.url);
  await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
  await page.locator('[data-page="company"]').click();
  await page.getByRole('heading', { name: 'Your companies' }).waitFor();
  return { page, dialogs };
}

// What an independent reader finds in the saved workbook: its sheet names, the
// document joined from its chunks, and each stored file decoded from Base64.
const READER = String.raw`
import base64, json, sys
from openpyxl import load_workbook
book = load_workbook(sys.argv[1], read_only=True)
def rows(name):
    it = book[name].iter_rows(values_only=True)
    header = list(next(it))
    return [dict(zip(header, r)) for r in it if any(v is not None for v in r)]
full = sorted(rows("Full Data Archive"), key=lambda r: int(r["Chunk"]))
files = {}
for r in sorted(rows("Evidence File Archive"), key=lambda r: int(r["Chunk"])):
    files[r["Stored path"]] = files.get(r["Stored path"], "") + (r["Base64"] or "")
print(json.dumps({"sheets": book.sheetnames, "document": "".join(r["JSON"] for r in full),
                  "files": {p: base64.b64encode(base64.b64decode(t)).decode() for p, t in files.items()}}))
`;

function readBackup(path: string): { sheets: string[]; document: string; files: Record<string, string> } {
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', READER, path], { encoding: 'utf8', maxBuffer: 256 << 20 }));
}

describe('removing a company', () => {
  it('saves a complete backup, proves it and removes only that company', async () => {
    const host = await session.startHost();
    const { first, pdfs } = await twoCompanies(host);
    const before = JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')) as Workspace;
    const { page, dialogs } = await openCompanyPage(host);

    // The document the page saves for the company just before its backup becomes its document.json.
    let lastSaved: unknown = null;
    page.on('request', (request) => {
      if (!request.url().endsWith('/invoke/save_diesel_document')) return;
      const body = JSON.parse(request.postData() ?? '{}') as { entityId: string; document: unknown };
      if (body.entityId === SECOND) lastSaved = body.document;
    });
    const saveAs = join(freshDir('fuelbook-backups'), 'Rietvlei backup.xlsx');
    await host.queueDialogAnswers([saveAs]);
    await page.locator(`li[data-entity-id="${SECOND}"]`).getByRole('button', { name: 'Backup & remove…' }).click();
    await page.getByText(`Company removed only after the complete Excel backup was saved to ${saveAs}.`).waitFor({ timeout: patience(60_000) });
    expect(dialogs[0]).toMatch(/^Remove "Rietvlei Citrus Boerdery" from this computer\?/);
    const folder = process.env.TOLVAR_SCREENSHOTS;
    if (folder) await page.screenshot({ path: join(folder, 'fuelbook-removal-done.png'), fullPage: true });

    const after = JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')) as Workspace;
    expect(after.revision).toBe(before.revision + 1);
    expect(after.activeEntityId).toBe(first);
    expect(after.entities.map((e) => e.id)).toEqual([first]);
    expect(existsSync(join(host.dataDir, 'entities', SECOND))).toBe(false);
    expect(existsSync(join(host.dataDir, 'entities', first, 'document.json'))).toBe(true);
    expect(await page.locator(`li[data-entity-id="${SECOND}"]`).count()).toBe(0);

    const backup = readBackup(saveAs);
    expect(backup.sheets).toHaveLength(13);
    const rebuilt = JSON.parse(backup.document) as DieselDocument;
    expect(rebuilt.business.name).toBe('Rietvlei Citrus Boerdery');
    expect(rebuilt.evidence.map((e) => e.id)).toEqual(['ev-2026-W10', 'ev-2026-W11']);
    expect(rebuilt).toEqual(lastSaved);
    // The two PDFs, and the document's previous version that its save kept.
    expect(Object.keys(backup.files).sort()).toEqual(['document.json.bak', ...Object.keys(pdfs)].sort());
    for (const [path, bytes] of Object.entries(pdfs)) expect(Buffer.from(backup.files[path]!, 'base64').equals(Buffer.from(bytes))).toBe(true);
  });

  it('stops when a retained file changes between the listing and its read, and keeps the company', async () => {
    const host = await session.startHost();
    const { pdfs } = await twoCompanies(host);
    const before = readFileSync(join(host.dataDir, 'workspace.json'), 'utf8');
    const { page } = await openCompanyPage(host);
    const [changed] = Object.keys(pdfs).sort();
    let reads = 0;
    await page.route('**/invoke/read_diesel_retention_file', async (route) => {
      reads += 1;
      if (reads > 1) return route.continue();
      const target = join(host.dataDir, 'entities', SECOND, changed!);
      const bytes = readFileSync(target);
      bytes[bytes.length - 1] ^= 0x01;  // same size, other bytes
      writeFileSync(target, bytes);
      await route.continue();
    });
    const saveAs = join(freshDir('fuelbook-backups'), 'never.xlsx');
    await host.queueDialogAnswers([saveAs]);
    await page.locator(`li[data-entity-id="${SECOND}"]`).getByRole('button', { name: 'Backup & remove…' }).click();
    const alert = page.getByRole('alert');
    await alert.waitFor({ timeout: patience(60_000) });
    expect(await alert.textContent()).toBe(
      `The complete Excel backup was not saved. The company was not removed. Stored file "${changed}" no longer matches its inventory SHA-256.`,
    );
    expect(existsSync(saveAs)).toBe(false);
    expect(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')).toBe(before);
    expect(existsSync(join(host.dataDir, 'entities', SECOND, 'document.json'))).toBe(true);
  });
});
