// @vitest-environment node
// Loading, migrating, saving and exporting through the real commands: the page's bridge
// is wired to a running vatdesk-testhost, each stored document is a real state file in
// its data folder, and a document that cannot be loaded leaves that file untouched.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { exportVatWorkbook, loadVatWorkbook, saveVatWorkbook, suggestedWorkingPaperName, vat201ImportedNotice } from './calls.ts';
import { createVatClient } from './factories.ts';
import { LEGACY_V1_NOTES, LEGACY_V1_SOURCE_FILE_NAME, LEGACY_V1_SOURCE_WARNING, quarantineNote } from './migrateV1.ts';
import type { VatWorkbookStore } from './records.ts';

let host: Testhost;
let stateFile: string;
beforeAll(async () => {
  host = await startTesthost('vatdesk');
  stateFile = join(host.dataDir, 'vatdesk-workbook.json');
  bridgeToTesthost(host);
}, 60_000);
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});

const T = '2025-03-10T08:00:00.000Z';

async function load(document: unknown): Promise<VatWorkbookStore | null> {
  writeFileSync(stateFile, JSON.stringify(document));
  return (await loadVatWorkbook()).store;
}

const v2 = (client: Record<string, unknown>, extra: Record<string, unknown> = {}) => ({
  version: 2,
  clients: [{ id: 'c-1', clientName: 'Acme', financialYear: 2025, financialYearEndMonth: 2, updatedAt: T, ...client }],
  activeClientId: 'c-1',
  updatedAt: T,
  ...extra,
});

describe('loadVatWorkbook', () => {
  it('gives no store on a first start', async () => {
    rmSync(stateFile, { force: true });
    expect(await loadVatWorkbook()).toEqual({ store: null, kept: new Map(), recoveryNotice: null, recoveredFromBackup: false });
  });

  it('passes the recovery through and migrates the backup it restored', async () => {
    writeFileSync(stateFile, '{"version": 2,');
    writeFileSync(`${stateFile}.bak`, JSON.stringify({ clientName: 'From backup', periods: [] }));
    const loaded = await loadVatWorkbook();
    expect(loaded.recoveredFromBackup).toBe(true);
    expect(loaded.recoveryNotice).toMatch(/^The saved Vatdesk file was damaged\. Tolvar restored the last valid backup/);
    expect(loaded.store!.clients.map((c) => [c.clientName, c.periodType])).toEqual([['From backup', 'custom']]);
    rmSync(`${stateFile}.bak`, { force: true });
  });

  it('rejects with the native error text when neither the file nor a backup can be read', async () => {
    writeFileSync(stateFile, '{"version": 2,');
    rmSync(`${stateFile}.bak`, { force: true });
    await expect(loadVatWorkbook()).rejects.toMatch(/^Vatdesk could not open the saved file and no valid backup is available\. /);
  });

  it.each([
    ['a list', [1, 2]],
    ['a number', 7],
    ['a text', 'hello'],
    ['version "2" as text', { version: '2', clients: [] }],
  ])('makes a new empty store of %s', async (_name, document) => {
    const before = Date.now();
    const store = await load(document);
    expect(store).toMatchObject({ version: 2, clients: [], activeClientId: null });
    expect(Date.parse(store!.updatedAt)).toBeGreaterThanOrEqual(before - 1000);
  });

  it('normalises a version 2 document: four members, defaults, a repaired source, stable on a second load', async () => {
    const store = await load(
      v2(
        {
          sarsAccountEvidence: { schemaVersion: 2 },
          annualReconciliation: {
            financialStatementInputs: { revenueOrSales: 100, zeroRatedSales: 'x' },
            reconcilingItems: [{ id: 'keep', category: 'typo', side: 'vat201' }, 'dropped', { description: 'No id' }],
            extra: true,
          },
          periods: [
            {
              id: 'p-1',
              periodCode: '202502',
              vat201Imported: true,
              vat201: { totalOutputTaxBox13: 100, taxPeriod: '202502' },
              vat201ImportWarnings: ['Box 14 unreadable'],
              reconItems: [{ id: 'r-1', resolved: true }],
              vat201ManualOverrides: [{ id: 'o-1', sourceId: '' }],
              books: { booksOutputVat: 90 },
            },
            { id: 'p-2', periodCode: '202501', vat201Imported: true, vat201SourceFileName: 'jan.pdf' },
          ],
        },
        { stray: 1, activeClientId: undefined },
      ),
    );
    const client = store!.clients[0]!;
    expect(Object.keys(store!).sort()).toEqual(['activeClientId', 'clients', 'updatedAt', 'version']);
    expect(store!.activeClientId).toBeNull();
    expect(client.sarsAccountEvidence).toEqual({ schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] });
    const annual = client.annualReconciliation;
    expect([annual.financialStatementInputs.revenueOrSales, annual.financialStatementInputs.zeroRatedSales, 'extra' in annual]).toEqual([100, null, false]);
    expect(annual.reconcilingItems.map((i) => [i.id, i.category, i.component, i.side, i.actionBy, i.createdAt])).toEqual([
      ['keep', 'other', 'other', 'vat201', 'Local user', T],
      [`annual-normalized-2-${T}`, 'other', 'other', 'both', 'Local user', T],
    ]);
    const [feb, jan] = client.periods;
    expect(feb!.vat201ActiveSourceId).toBe('legacy-source-p-1');
    expect(feb!.vat201Sources).toEqual([
      expect.objectContaining({
        id: 'legacy-source-p-1',
        sourceFileName: 'Legacy VAT201 source',
        sourcePeriod: '202502',
        importedAt: T,
        parserWarnings: ['Box 14 unreadable'],
        parserConfidence: 'low',
        active: true,
      }),
    ]);
    expect(feb!.vat201Sources[0]!.parsedValues.totalOutputTaxBox13).toBe(100);
    expect(jan!.vat201Sources.map((s) => [s.id, s.sourceFileName, s.parserConfidence, s.sourcePeriod])).toEqual([['legacy-source-p-2', 'jan.pdf', 'medium', '202501']]);
    expect(feb!.reconItems[0]).toMatchObject({ sourceReference: '', actionBy: 'Local user', createdAt: T, resolvedAt: T });
    expect(feb!.vat201ManualOverrides[0]!.sourceId).toBeNull();
    expect(feb!.books).toMatchObject({ booksOutputVat: 90, booksInputVat: null, adjustments: [], notes: '' });
    expect([feb!.vat201ManuallyEdited, jan!.vat201ImportWarnings]).toEqual([false, []]);

    await saveVatWorkbook(store!);
    expect(JSON.parse(readFileSync(stateFile, 'utf8'))).toEqual(JSON.parse(JSON.stringify(store)));
    expect((await loadVatWorkbook()).store).toEqual(JSON.parse(JSON.stringify(store)));
  });

  it('writes back the members it narrowed while they are untouched, and the user\'s value once changed', async () => {
    const period = { id: 'p-1', periodCode: '202502', notes: null, vat201ImportWarnings: ['Box 14 unreadable', 14, null], reconItems: [] };
    writeFileSync(stateFile, JSON.stringify(v2({ vatNumber: null, periodType: 'monthly', periods: [period] })));
    const loaded = await loadVatWorkbook();
    const store = loaded.store!;
    const typed = store.clients[0]!.periods[0]!;
    expect([store.clients[0]!.vatNumber, typed.notes, typed.vat201ImportWarnings]).toEqual(['', '', ['Box 14 unreadable']]);

    const owed = await saveVatWorkbook(store, loaded.kept);
    const untouched = JSON.parse(readFileSync(stateFile, 'utf8'));
    expect(untouched.clients[0].vatNumber).toBeNull();
    expect([untouched.clients[0].periods[0].notes, untouched.clients[0].periods[0].vat201ImportWarnings]).toEqual([null, ['Box 14 unreadable', 14, null]]);
    const again = await loadVatWorkbook();
    expect(again.store).toEqual(store);

    const changed = { ...store, clients: [{ ...store.clients[0]!, periods: [{ ...typed, notes: 'Agreed to the return' }] }] };
    const still = await saveVatWorkbook(changed, owed);
    const saved = JSON.parse(readFileSync(stateFile, 'utf8'));
    expect([saved.clients[0].vatNumber, saved.clients[0].periods[0].notes, saved.clients[0].periods[0].vat201ImportWarnings]).toEqual([
      null,
      'Agreed to the return',
      ['Box 14 unreadable', 14, null],
    ]);
    expect([...owed.keys()].filter((path) => !still.has(path))).toEqual(['clients/c-1/periods/p-1/notes']);
  });

  it('migrates a version 1 document into one custom client for the latest period end', async () => {
    const quarantined = [
      { id: 'q-1', startDate: '2025-03-01', endDate: '2025-02-28' },
      { id: 'q-2', startDate: '2025-02-01', endDate: '2025-02-30' },
      { id: 'q-3', startDate: '2024-01-01', endDate: '2024-01-31', vat201Output: '100' },
    ];
    const store = await load({
      clientName: 'Old Co',
      vatNumber: '4000000000',
      updatedAt: T,
      periods: [
        { id: 'old-jun', startDate: '2024-06-01', endDate: '2024-06-30', periodType: 'monthly', vat201Output: 150, vat201Input: 50, vat201Net: 100, explanation: 'Late', paymentsRefunds: -1250.5 },
        ...quarantined,
        { id: ' ', startDate: '2025-02-01', endDate: '2025-02-28', periodType: 'weekly', booksOutput: 10, booksNet: 10 },
      ],
    });
    expect(store!.clients.length).toBe(1);
    const client = store!.clients[0]!;
    expect([store!.activeClientId, client.financialYear, client.financialYearEndMonth, client.periodType, client.clientName]).toEqual([client.id, 2025, 2, 'custom', 'Old Co']);
    expect(client.annualReconciliation.notes).toBe([...LEGACY_V1_NOTES, quarantineNote(3)].join('\n'));
    expect(client.annualReconciliation.notes.split('\n')[2]).toBe('3 legacy period(s) had invalid or ambiguous dates/amounts and remain quarantined in client migration evidence.');
    expect(client.legacyMigrationEvidence).toEqual({ sourceVersion: 1, sourceUpdatedAt: T, scopeReviewRequired: true, quarantinedPeriods: quarantined });
    const [june, feb] = client.periods;
    expect(june).toMatchObject({
      id: 'old-jun',
      periodCode: '202406',
      periodStart: '2024-06-01',
      periodEnd: '2024-06-30',
      vat201Imported: true,
      vat201SourceFileName: LEGACY_V1_SOURCE_FILE_NAME,
      vat201ImportWarnings: [LEGACY_V1_SOURCE_WARNING],
      vat201ManuallyEdited: true,
      vat201ActiveSourceId: 'legacy-v1-source-old-jun',
      status: 'Review required',
      notes: 'Legacy explanation: Late\nLegacy payments/refunds control (signed): -1250.5',
    });
    expect(june!.vat201Sources.map((s) => [s.id, s.parserConfidence, s.importedAt, s.parsedValues.vatPayableRefundableBox20])).toEqual([['legacy-v1-source-old-jun', 'low', T, 100]]);
    expect(june!.legacyMigrationEvidence).toEqual({
      sourceVersion: 1, originalPeriodLabel: '', originalPeriodType: 'monthly', originalStatus: '', paymentsRefunds: -1250.5, explanation: 'Late', reviewerNote: '',
    });
    // Books figures only: no source, still incomplete; a blank id gets a new one.
    expect(feb).toMatchObject({ periodCode: '202502', vat201Imported: false, vat201Sources: [], vat201ActiveSourceId: null, status: 'Incomplete' });
    expect(feb!.books).toMatchObject({ booksOutputVat: 10, booksNetVat: 10, booksInputVat: null });
    expect(feb!.id.trim()).not.toBe('');
    expect(feb!.legacyMigrationEvidence!.originalPeriodType).toBe('weekly');
  });

  it.each([
    ['a null client', v2({}, { clients: [{ id: 'c-0' }, null] }), 'Stored client 2 is empty.'],
    ['periods that are no list', v2({ periods: 5 }), 'The periods of stored client 1 are not a list.'],
    ['a null period', v2({ periods: [null] }), 'Stored period 1 of client 1 is empty.'],
    ['reconciling items that are no list', v2({ periods: [{ id: 'p', reconItems: 'x' }] }), 'The reconciling items of stored period 1 of client 1 are not a list.'],
    ['a null reconciling item', v2({ periods: [{ id: 'p' }, { id: 'q', reconItems: [{}, null] }] }), 'Stored reconciling item 2 of period 2 of client 1 is empty.'],
    ['overrides that are no list', v2({ periods: [{ id: 'p', vat201ManualOverrides: { a: 1 } }] }), 'The VAT201 overrides of stored period 1 of client 1 are not a list.'],
    ['a null override', v2({ periods: [{ id: 'p', vat201ManualOverrides: [null] }] }), 'Stored VAT201 override 1 of period 1 of client 1 is empty.'],
    ['a version 1 period ending before 1900', { clientName: 'Old', periods: [{ startDate: '1899-01-01', endDate: '1899-01-31' }] }, 'VAT period year is not valid.'],
  ])('rejects %s with its message and leaves the file as it was', async (_name, document, message) => {
    const text = JSON.stringify(document, null, 1);
    writeFileSync(stateFile, text);
    const bytes = readFileSync(stateFile);
    await expect(loadVatWorkbook()).rejects.toThrow(new Error(message));
    expect(readFileSync(stateFile)).toEqual(bytes);
  });

  it('counts missing, null, false, zero and the empty text as empty lists', async () => {
    const store = await load(v2({ periods: [{ id: 'p', reconItems: false, vat201ManualOverrides: 0 }, { id: 'q', reconItems: '', vat201ManualOverrides: null }] }));
    expect(store!.clients[0]!.periods.map((p) => [p.reconItems, p.vat201ManualOverrides])).toEqual([[[], []], [[], []]]);
  });

});

describe('export and names', () => {
  it.each([
    ['A/B: C', 'Vatdesk working paper - A B C FY2025.xlsx'],
    ['', 'Vatdesk working paper - client FY2025.xlsx'],
    ['  Zulu <Holdings> | "Trust"  ', 'Vatdesk working paper - Zulu Holdings Trust FY2025.xlsx'],
  ])('suggests a name for %j', (clientName, name) => {
    expect(suggestedWorkingPaperName({ clientName, financialYear: 2025 })).toBe(name);
  });

  it('words the imported notice', () => {
    expect(vat201ImportedNotice('202502')).toBe('VAT201 for 202502 imported.');
  });

  it('exports the nine-sheet working paper where the user chooses, and nothing when the user cancels', async () => {
    const folder = freshDir('vatdesk-export');
    const client = createVatClient({ clientName: 'Export Co', financialYear: 2025, periodType: 'custom', periods: [] });
    const target = join(folder, 'paper.xlsx');
    await host.queueDialogAnswers([target]);
    expect(await exportVatWorkbook(client)).toBe(target);
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.readFile(target);
    expect(workbook.worksheets.map((s) => s.name).slice(-2)).toEqual(['Annual Reconciliation', 'SARS Account (VATSA)']);
    const dialogs = (await host.opened()).filter((entry) => entry.kind === 'save_dialog');
    expect(dialogs.at(-1)).toMatchObject({ defaultPath: 'Vatdesk working paper - Export Co FY2025.xlsx', answer: target });
    await host.queueDialogAnswers([null]);
    expect(await exportVatWorkbook(client)).toBeNull();
    rmSync(folder, { recursive: true, force: true });
  });
});
