// Committing a read returned sheet through the page's own import code, with the real
// native side (the test host) behind the page's bridge: the managed copy lands in the
// company's evidence folder, the draft and its run in the company document on disk; the
// same PDF again stops before any copy; a replacement needs its tick for the current
// draft; a company switch during the copy keeps the copy and changes no draft.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import type { DocumentSession } from '../../apps/fuelbook/web/src/providers/documentSession';
import { commitPreparedImport, type ImportHost } from '../../apps/fuelbook/web/src/features/import/commitImport';
import type { PreparedImport } from '../../apps/fuelbook/web/src/features/import/importRun';
import { replacementStateKey, sheetContextOf } from '../../apps/fuelbook/web/src/features/import/sheetContext';
import { closeReadings, importFixture, rowReadings, SHEET_ID, typedRow } from '../../apps/fuelbook/web/src/lib/importDrafts/testing/importFixture';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../lib/testhost';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';

let host: Testhost;
let calls: string[] = [];
let session: DocumentSession;
let generation = 0;
const files = freshDir('fuelbook-import-pdfs');

beforeAll(async () => {
  host = await startTesthost('fuelbook');
  bridgeToTesthost(host, (command) => calls.push(command));
  const { createDocumentStore } = await import('../../apps/fuelbook/web/src/providers/documentStore');
  const { DocumentSession } = await import('../../apps/fuelbook/web/src/providers/documentSession');
  session = new DocumentSession(createDocumentStore(), { alert: () => undefined, confirm: () => true, reload: () => undefined, log: () => undefined });
  await session.start();
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});

const entityId = () => session.snapshot().workspace.activeEntityId;
const docOnDisk = (id = entityId()) => JSON.parse(readFileSync(join(host.dataDir, 'entities', id, 'document.json'), 'utf8')) as DieselDocument;
async function until(check: () => boolean, what: string) {
  const end = Date.now() + patience(20_000);
  while (!check()) {
    if (Date.now() > end) throw new Error(`gave up waiting: ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const settled = (doc: DieselDocument) => until(() => {
  try {
    const disk = docOnDisk();
    const ids = (d: DieselDocument) => JSON.stringify([d.weeklyPdfImports.map((r) => [r.id, r.supersededByRunId ?? null]), d.captureRows.map((r) => r.id).sort()]);
    return ids(disk) === ids(doc);
  } catch {
    return false;
  }
}, 'the document on disk');

// A returned file (its bytes only need to be a PDF's as the native side checks them).
function returnedPdf(name: string, marker: string) {
  const bytes = Buffer.from(`%PDF-1.4\n% ${marker}\n%%EOF\n`, 'latin1');
  const path = join(files, name);
  writeFileSync(path, bytes);
  return { path, sha256: createHash('sha256').update(bytes).digest('hex'), size: bytes.length };
}

function prepared(file: ReturnType<typeof returnedPdf>): PreparedImport {
  const page = (n: number) => ({ sheetId: 'KARO-TA1-2026-W10', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', pageNumber: n, totalPages: 3, formVersion: 'v1', source: 'qr' as const });
  return {
    sourcePath: file.path, originalFilename: file.path.split('/').pop()!, sha256: file.sha256, sizeBytes: file.size,
    identity: { sheetId: 'KARO-TA1-2026-W10', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', totalPages: 3, pageNumbers: [1, 2, 3], formVersion: 'v1', pages: [page(1), page(2), page(3)] },
    pageProvenance: [1, 2, 3].map((n) => ({ filePageNumber: n, decodedPageNumber: n, identitySource: 'qr' as const, rotationDegrees: 0, widthPx: 2339, heightPx: 1654, renderDpi: 200 })),
    processingDurationMs: 1200,
    rowCandidates: [rowReadings(1, { date: '2026-03-03', assetCode: 'TR01', litres: 120, activityCode: 'PLOUGH' })],
    closeCandidate: closeReadings({ paperIssuedLitres: 120 }),
    recognitionDurationMs: 3456.4,
    warnings: [' One or more printed rows appeared blank; manual capture remains available.', 'One or more printed rows appeared blank; manual capture remains available.', ''],
    summary: { pagesAligned: 3 },
  };
}

function importHost(afterCopy?: () => Promise<void>): ImportHost {
  return {
    latest: () => ({ doc: session.snapshot().doc, entityId: entityId() }),
    generation: () => generation,
    commitDocIfCurrent: session.commitDocIfCurrent,
    async storeReturnedSheetPdf(request) {
      const { storeReturnedSheetPdf } = await import('../../apps/fuelbook/web/src/lib/returnedPdf');
      const copy = await storeReturnedSheetPdf(request);
      await afterCopy?.();
      return copy;
    },
    now: () => new Date().toISOString(),
    progress: () => undefined,
  };
}

const request = (file: ReturnType<typeof returnedPdf>, confirmedStateKey: string | null = null) => ({
  prepared: prepared(file),
  context: sheetContextOf(session.snapshot().doc, entityId(), SHEET_ID)!,
  generation,
  confirmedStateKey,
});

const evidenceFolder = () => join(host.dataDir, 'entities', entityId(), 'evidence');

describe('committing a returned sheet', () => {
  it('files the managed copy and the reviewable draft, then refuses the same PDF before any copy', async () => {
    session.setDoc(importFixture());
    const file = returnedPdf('KARO week 10 signed.pdf', 'first');
    const outcome = await commitPreparedImport(importHost(), request(file));
    expect(outcome).toMatchObject({
      ok: true,
      message: 'Imported KARO week 10 signed.pdf as managed evidence and prepared 5 handwritten field suggestions across 20 printed row slots. Every suggestion still requires review; nothing was posted.',
    });
    expect(readdirSync(evidenceFolder())).toEqual([`returned-weekly-sheet-${file.sha256}.pdf`]);
    await settled(session.snapshot().doc);
    const saved = docOnDisk();
    const run = saved.weeklyPdfImports[0] as Record<string, any>;
    expect(run).toMatchObject({
      id: expect.stringMatching(new RegExp(`^pdf-\\d+-${file.sha256.slice(0, 12)}$`)), sheetId: SHEET_ID, printedSheetId: 'KARO-TA1-2026-W10',
      evidenceId: `ev-weekly-pdf-${file.sha256.slice(0, 24)}`, sha256: file.sha256, sizeBytes: file.size, pageNumbers: [1, 2, 3],
      extractorVersion: 'tolvar-weekly-pdf-handwriting-prefill-v1', recognitionMode: 'local_handwriting_prefill',
      recognition: { recognizerVersion: 'PP-OCRv4_rec', modelSizeBytes: 10_822_323, recognitionDurationMs: 3456, warnings: ['One or more printed rows appeared blank; manual capture remains available.'] },
    });
    expect(saved.evidence).toEqual([expect.objectContaining({ kind: 'weekly_sheet_pdf', localPath: join(evidenceFolder(), `returned-weekly-sheet-${file.sha256}.pdf`), importRunId: run.id })]);
    expect(saved.sheets[0].status).toBe('OcrReview');
    expect(saved.captureRows.find((r) => r.rowNumber === 1)).toMatchObject({ assetCode: 'TR01', litres: 120, importRunId: run.id });

    calls = [];
    const again = await commitPreparedImport(importHost(), request(file));
    expect(again).toEqual({ ok: false, dropPrepared: true, message: 'This exact PDF is already imported for KARO-TA1-2026-W10. Nothing was duplicated.' });
    expect(calls).not.toContain('store_returned_weekly_sheet_pdf');
  }, patience(60_000));

  it('needs the replacement ticked for the draft as it stands, and takes a different PDF once it is', async () => {
    const file = returnedPdf('rescanned.pdf', 'second');
    const ticked = replacementStateKey(session.snapshot().doc, SHEET_ID);
    session.updateDoc((d) => ({ ...d, captureRows: [...d.captureRows, { ...typedRow(21), id: 'typed-after-tick' }] }));
    calls = [];
    expect(await commitPreparedImport(importHost(), request(file, ticked))).toMatchObject({ ok: false, message: 'Confirm the draft replacement before continuing.' });
    expect(await commitPreparedImport(importHost(), request(file))).toMatchObject({ ok: false, plan: { reasons: ['meaningful_draft', 'different_pdf'] } });
    expect(calls).not.toContain('store_returned_weekly_sheet_pdf');
    const outcome = await commitPreparedImport(importHost(), request(file, replacementStateKey(session.snapshot().doc, SHEET_ID)));
    expect(outcome.ok).toBe(true);
    await settled(session.snapshot().doc);
    const runs = docOnDisk().weeklyPdfImports as Record<string, any>[];
    expect(runs).toHaveLength(2);
    expect(runs[0].supersededByRunId).toBe(runs[1].id);
    expect(docOnDisk().captureRows.find((r) => r.id === 'typed-after-tick')).toBeDefined();
  }, patience(60_000));

  it('keeps the managed copy but changes no draft when the company is switched while it is made', async () => {
    const before = session.snapshot().doc;
    const first = entityId();
    const file = returnedPdf('third.pdf', 'third');
    const outcome = await commitPreparedImport(
      importHost(async () => {
        // The user adds and opens another company while the copy is being made.
        expect(await session.createCompany('Other Farm')).toMatchObject({ ok: true });
        generation += 1;
      }),
      request(file, replacementStateKey(before, SHEET_ID)),
    );
    expect(entityId()).not.toBe(first);
    expect(outcome).toEqual({ ok: false, dropPrepared: true, message: 'The managed PDF copy was preserved, but the active company or sheet changed, so no draft was changed.' });
    expect(existsSync(join(host.dataDir, 'entities', first, 'evidence', `returned-weekly-sheet-${file.sha256}.pdf`))).toBe(true);
    expect(docOnDisk(first).weeklyPdfImports).toHaveLength(2);
  }, patience(60_000));
});
