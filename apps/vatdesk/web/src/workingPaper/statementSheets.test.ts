// Sheets 8 and 9 of the working paper, written to a real file and read back with ExcelJS
// and openpyxl: the annual sections and their styles, the statement sections, and the
// year-end controls, a lost statement's control included.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createAnnualReconcilingItem } from '../engine/annualRecord.ts';
import { acceptVatsaStatement, createVatsaStatement, recordClassificationReview } from '../statement/evidence.ts';
import { modelOf } from '../statement/testing/models.ts';
import { balancedStatement } from '../statement/testing/statementPdf.ts';
import type { VatsaYearEndControl } from '../statement/types.ts';
import { migrateVatWorkbookStore } from '../store/migrate.ts';
import type { VatClient } from '../store/records.ts';
import { client, T0 } from '../testing/fixtures.ts';
import { comparisonStatus } from './annualSheet.ts';
import { buildWorkingPaperBytes } from './build.ts';
import { statementResultKind } from './statementSheet.ts';
import { COLOURS, FORMATS } from './styles.ts';

const NOW = new Date('2026-04-01T10:00:00.000Z');
let dir: string;
beforeAll(() => {
  dir = mkdtempSync(join(tmpdir(), 'vatdesk-sheets-'));
});
afterAll(() => rmSync(dir, { recursive: true, force: true }));

async function writeAndRead(c: VatClient, name: string) {
  const path = join(dir, name);
  writeFileSync(path, await buildWorkingPaperBytes(c, { now: NOW }));
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.readFile(path);
  return { path, workbook };
}

const argbOf = (cell: ExcelJS.Cell) => (cell.fill as ExcelJS.FillPattern | undefined)?.fgColor?.argb;
const rows = (sheet: ExcelJS.Worksheet, section: string) => {
  const found: ExcelJS.Row[] = [];
  sheet.eachRow((row) => row.getCell(1).value === section && found.push(row));
  return found;
};

const yearEnd = (statementId: string, patch: Partial<VatsaYearEndControl> = {}): VatsaYearEndControl => ({
  schemaVersion: 1,
  id: `vatsa-year-end-${statementId}`,
  statementId,
  reportingDate: '2024-04-30',
  booksVatControlBalanceCents: null,
  booksBalanceSignConvention: null,
  reconcilingItems: [],
  accountingPresentation: 'asset_receivable',
  preparedBy: 'Preparer',
  preparedAt: T0,
  ...patch,
});

describe('sheet 9, "SARS Account (VATSA)"', () => {
  let sheet: ExcelJS.Worksheet;
  let path: string;
  beforeAll(async () => {
    const model = await modelOf(balancedStatement(), 'VATSA June.pdf');
    let statement = createVatsaStatement(model, { id: 'st-1', importedBy: 'Importer', importedAt: T0 });
    const first = model.transactions[0]!.id;
    const review = { confirmedTaxPeriod: '202402', actionAt: T0 };
    statement = recordClassificationReview(statement, first, { ...review, confirmedType: 'return', confirmedStream: 'diesel', reason: 'Looked like diesel', actionBy: 'Reviewer A' });
    statement = recordClassificationReview(statement, first, { ...review, confirmedType: 'assessment', confirmedStream: 'vat', reason: 'Raised by assessment', actionBy: 'Reviewer B' });
    statement = acceptVatsaStatement(statement, { actionBy: 'Preparer', reason: 'Reconciled', actionAt: T0 });
    const c = client([], {
      sarsAccountEvidence: { schemaVersion: 1, activeStatementId: 'st-1', statements: [statement], yearEndControls: [yearEnd('st-1'), yearEnd('st-gone', { booksVatControlBalanceCents: 12345 })] },
    });
    const written = await writeAndRead(c, 'statement.xlsx');
    path = written.path;
    sheet = written.workbook.getWorksheet('SARS Account (VATSA)')!;
  }, 60_000);

  it('leads with the disclaimers and the statement with its status', () => {
    expect(rows(sheet, 'Disclaimer').map((r) => [r.getCell(19).value, r.getCell(20).value])).toEqual([
      ['Important limitation', 'VATSA evidence does not replace VAT201.'],
      ['Important limitation', 'VATSA evidence does not prove an assessment is correct.'],
      ['Important limitation', 'VATSA evidence does not prove an assessment was accepted by the taxpayer.'],
    ]);
    const [history] = rows(sheet, 'Source history');
    expect([2, 3, 4, 9, 19, 21, 22, 25, 26].map((c) => history!.getCell(c).value)).toEqual([
      'st-1', 'st-1', 'Active / Accepted', 'vatsa-short-v1', 'Ready for user review', 'Importer', 'VATSA June.pdf', 'vatsa-short-v1', 'extracted',
    ]);
    expect(history!.getCell(20).value).toBe(
      'Issue date: 2024-06-15 | Statement period: 2024-03-01 to 2024-05-31 | Source VAT number: 4123456789 | Transaction year: 2024 | Page count: 2',
    );
    expect(history!.getCell(23).value).toMatch(/^[0-9a-f]{64}$/);
    // "review" is tested before "ready": the validation outcome reads in the review style.
    expect(argbOf(history!.getCell(19))).toBe(COLOURS.amber);
  });

  it('writes each transaction with its corrections in order and the last corrector', () => {
    const transactions = rows(sheet, 'Transactions');
    expect(transactions.length).toBe(5);
    const first = transactions[0]!;
    expect([5, 6, 7, 8, 9, 10, 11, 15, 19, 21, 27, 28, 29].map((c) => first.getCell(c).value)).toEqual([
      1, 1, new Date('2024-03-25T00:00:00.000Z'), '202402', 'Assessment', 'Vat', 1500, 1500, 'Corrected', 'Reviewer B', 'return', 'assessment', 'RETURN 202402',
    ]);
    expect(first.getCell(20).value).toBe(
      [
        'RETURN 202402',
        'Reference: V2024020001',
        'Description: Supported description rule proposed return.',
        'Period balance grouping: The supported table group closes with a VAT balance control.',
        'Reference structure: The supported reference structure corroborates the VAT table group.',
        'Manual correction: Looked like diesel',
        'Manual correction: Raised by assessment',
        'Stream corrected from vat to diesel: Looked like diesel',
        'Type corrected from return to assessment: Raised by assessment',
      ].join(' | '),
    );
    expect(transactions[1]!.getCell(11).value).toBe(-1500);
    expect(first.getCell(11).numFmt).toBe(FORMATS.amount);
    expect(first.getCell(7).numFmt).toBe(FORMATS.dateTime);
    expect(first.getCell(2).numFmt).toBe(FORMATS.text);
  });

  it('writes the printed controls, the ageing buckets, the checks and the review events', () => {
    expect(rows(sheet, 'Printed controls').map((r) => [r.getCell(9).value, r.getCell(15).value, r.getCell(19).value])).toEqual([
      ['Vat balance', 150, 'Printed row'],
      ['Diesel balance', -812.34, 'Printed row'],
      ['Cumulative balance', -662.34, 'Printed row'],
      ['Unallocated payments', 250, 'Printed supplementary'],
      ['Ageing total', -662.34, 'Printed supplementary'],
    ]);
    expect(rows(sheet, 'Control ageing buckets').map((r) => [r.getCell(9).value, r.getCell(17).value])).toEqual([
      ['Current', -662.34], ['30 days', 0], ['60 days', 0], ['90 days', 0], ['120+ days', 0], ['Total', -662.34],
    ]);
    const checks = rows(sheet, 'Validation checks');
    expect(checks[0]!.getCell(2).value).toBe('vatsa-check-001');
    expect(checks.every((r) => r.getCell(19).value === 'Pass' && argbOf(r.getCell(19)) === COLOURS.mint)).toBe(true);
    expect(rows(sheet, 'Review events').map((r) => [r.getCell(2).value, r.getCell(5).value, r.getCell(9).value, r.getCell(10).value, r.getCell(21).value])).toEqual([
      // The transaction's stream as it stands now, on every event of it.
      ['st-1:review-event:1', 1, 'classification_corrected', 'Vat', 'Reviewer A'],
      ['st-1:review-event:2', 1, 'classification_corrected', 'Vat', 'Reviewer B'],
      ['st-1:review-event:3', null, 'statement_accepted', null, 'Preparer'],
    ]);
  });

  it('evaluates the year-end control again and numbers its reasons by their rows', () => {
    const [input, missing] = rows(sheet, 'Year-end control');
    expect([input!.getCell(4).value, input!.getCell(19).value]).toEqual(['Active / Accepted', 'Review required']);
    expect(argbOf(input!.getCell(19))).toBe(COLOURS.amber);
    const outputs = rows(sheet, 'Year-end output');
    expect(outputs.map((r) => [r.getCell(9).value, r.getCell(17).value])).toEqual([
      ['VAT stream balance', 150], ['Diesel stream balance', -800], ['SARS account balance at reporting date', -650],
      ['Included penalty movement', 150], ['Included interest movement', 0], ['Unallocated payments (separate control)', 250],
      ['Books VAT control balance', null], ['Comparable books balance', null], ['Manual reconciling items total', 0],
      ['Adjusted SARS position', -650], ['Unexplained difference', null], ['Final supported amount', null], ['Automatic posting', null],
    ]);
    expect(outputs[2]!.getCell(20).value).toBe('Raw SARS sign: negative');
    expect(outputs[11]!.getCell(20).value).toBe('VAT asset / receivable');
    expect(rows(sheet, 'Year-end cutoff').map((r) => r.getCell(19).value)).toEqual([
      'Included at reporting date', 'Included at reporting date', 'Included at reporting date', 'Included at reporting date', 'Excluded post year end pre year end',
    ]);
    const reasons = rows(sheet, 'Year-end review reasons');
    expect(reasons.map((r) => r.getCell(20).value)).toEqual(['Enter the books VAT control balance at year-end.', 'Confirm the books-to-SARS sign basis.']);
    for (const row of reasons) expect(row.getCell(2).value).toBe(`vatsa-year-end-st-1:review:${row.number}`);
    // The control whose statement is gone is written as its rejected row, and nothing more.
    expect([2, 3, 4, 7, 9, 17, 19, 20, 21].map((c) => missing!.getCell(c).value)).toEqual([
      'vatsa-year-end-st-gone', 'st-gone', 'Missing source statement', new Date('2024-04-30T00:00:00.000Z'), 'Control input', 123.45, 'Rejected',
      'The referenced VATSA source statement is unavailable.', 'Preparer',
    ]);
    expect(argbOf(missing!.getCell(19))).toBe(COLOURS.amber);
    expect(missing!.number).toBe(sheet.rowCount);
  });

  it('opens in openpyxl with the same rows', () => {
    const script = `
import json, sys, warnings
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter('always')
    import openpyxl
    wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['SARS Account (VATSA)']
out = {'warnings': [str(w.message) for w in caught], 'sheets': wb.sheetnames, 'filter': ws.auto_filter.ref, 'frozen': ws.freeze_panes,
       'last': [ws.cell(row=ws.max_row, column=c).value for c in (2, 19)],
       'reviews': [[r[1], r[0].row] for r in zip(ws['A'], [c.value for c in ws['B']]) if r[0].value == 'Year-end review reasons']}
print(json.dumps(out))
`;
    const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, path], { encoding: 'utf8' }));
    expect(read.warnings).toEqual([]);
    expect(read.sheets.slice(7)).toEqual(['Annual Reconciliation', 'SARS Account (VATSA)']);
    expect(read.filter).toBe('A1:AC1');
    expect(read.frozen).toBe('A2');
    expect(read.last).toEqual(['vatsa-year-end-st-gone', 'Rejected']);
    for (const [id, row] of read.reviews) expect(id).toBe(`vatsa-year-end-st-1:review:${row}`);
    expect(read.reviews.length).toBe(2);
  });
});

describe('sheet 9 without evidence', () => {
  it('writes the disclaimers and the "Not imported" row in the neutral style', async () => {
    const { workbook } = await writeAndRead(client([]), 'none.xlsx');
    const sheet = workbook.getWorksheet('SARS Account (VATSA)')!;
    expect(sheet.rowCount).toBe(5);
    const row = sheet.getRow(5);
    expect([1, 4, 9, 19, 20].map((c) => row.getCell(c).value)).toEqual([
      'Source history', 'Not imported', 'VATSA evidence', 'Incomplete', 'No VATSA evidence has been imported for this client.',
    ]);
    expect(argbOf(row.getCell(19))).toBe(COLOURS.grey);
  });

  it.each([
    ['Fail', 'review'],
    ['Manual', 'review'],
    ['Historical / Superseded', 'review'],
    ['Missing source statement', 'neutral'],
    ['Not imported', 'neutral'],
    ['Pass', 'done'],
    ['Ready for user review', 'review'],
    ['Accepted', 'done'],
    ['Audit event', null],
    ['Disabled', null],
  ])('column 19 %j is styled %s', (text, kind) => expect(statementResultKind(text)).toBe(kind));
});

describe('sheet 8, "Annual Reconciliation"', () => {
  it('styles accepted and unresolved items and writes no legacy rows for a current client', async () => {
    const c = client([]);
    c.annualReconciliation.reconcilingItems = [
      createAnnualReconcilingItem({ id: 'a-1', description: 'Timing', amount: 10, resolved: true, evidenceReference: 'TB', note: 'Agreed', createdAt: T0 }),
      createAnnualReconcilingItem({ id: 'a-2', description: 'Open', amount: -5, createdAt: T0 }),
    ];
    const { workbook } = await writeAndRead(c, 'annual.xlsx');
    const sheet = workbook.getWorksheet('Annual Reconciliation')!;
    const items = rows(sheet, 'Annual reconciling items');
    expect(items.map((r) => [r.getCell(2).value, r.getCell(3).value, r.getCell(8).value, r.getCell(9).value, r.getCell(13).value, argbOf(r.getCell(8))])).toEqual([
      ['Timing', 10, 'Accepted', 'TB — Agreed', 'a-1', COLOURS.mint],
      ['Open', -5, 'Unresolved', null, 'a-2', COLOURS.amber],
    ]);
    expect(rows(sheet, 'Legacy V1 migration evidence')).toEqual([]);
    expect(rows(sheet, 'Preparation and notes').map((r) => r.getCell(2).value)).toEqual(['Annual notes', 'Period scope confirmed', 'Preparation complete']);
    const context = rows(sheet, 'Context');
    expect(context.map((r) => [r.getCell(2).value, r.getCell(3).value ?? r.getCell(7).value])).toEqual([
      ['Client', 'Acme Trading'], ['VAT number', '4123456789'], ['Financial year', 2026], ['Financial year-end month', 2], ['Configured period type', 'monthly'],
    ]);
    expect(context[2]!.getCell(3).numFmt).toBe(FORMATS.count);
    expect(rows(sheet, 'Annual VAT201 totals').length).toBe(23);
    expect(rows(sheet, 'Financial statements / books').length).toBe(11);
    const remaining = rows(sheet, 'Annual status').filter((r) => r.getCell(2).value === 'Remaining step');
    expect(remaining.length).toBeGreaterThan(0);
    expect(remaining.every((r) => r.getCell(8).value === 'Open' && argbOf(r.getCell(8)) === COLOURS.grey)).toBe(true);
  });

  it('writes the migration scope and seven rows per migrated period', async () => {
    const store = migrateVatWorkbookStore({
      clientName: 'Old Co',
      updatedAt: '2025-03-10T08:00:00.000Z',
      periods: [
        { id: 'old-1', startDate: '2025-02-01', endDate: '2025-02-28', periodLabel: 'Feb', status: 'Done', booksNet: 50, paymentsRefunds: -12.5, explanation: 'Late', reviewerNote: 'Check' },
        { id: 'bad', startDate: '2025-03-01', endDate: '2025-02-28' },
      ],
    });
    const { workbook } = await writeAndRead(store.clients[0]!, 'legacy.xlsx');
    const sheet = workbook.getWorksheet('Annual Reconciliation')!;
    const scope = rows(sheet, 'Preparation and notes').find((r) => r.getCell(2).value === 'Legacy V1 migration scope review')!;
    expect([scope.getCell(3).value, scope.getCell(8).value, scope.getCell(11).value]).toEqual([1, 'Review required', new Date('2025-03-10T08:00:00.000Z')]);
    expect(scope.getCell(3).numFmt).toBe(FORMATS.count);
    expect(rows(sheet, 'Legacy V1 migration evidence').map((r) => [r.getCell(2).value, r.getCell(3).value, r.getCell(7).value ?? r.getCell(9).value, r.getCell(13).value])).toEqual([
      ['Original period label', null, 'Feb', 'Current period 202502'],
      ['Original period type', null, null, 'Current period 202502'],
      ['Original period status', null, 'Done', 'Current period 202502'],
      ['Legacy books net (reference only)', 50, 'Preserved V1 reference value; excluded from annual VAT201 source totals', 'Current period 202502'],
      ['Payments / refunds (reference only)', -12.5, 'Preserved V1 reference value; no current annual calculation field', 'Current period 202502'],
      ['Original explanation', null, 'Late', 'Current period 202502'],
      ['Original reviewer note', null, 'Check', 'Current period 202502'],
    ]);
  });

  it.each([
    [0.004, 'Reconciled'],
    [-0.006, 'Review required'],
    [null, 'Incomplete'],
  ])('an unexplained comparison of %s is %s', (unexplained, status) => {
    expect(comparisonStatus({ vat201Amount: 1, financialStatementAmount: 1, reconcilingItemsTotal: 0, unexplained })).toBe(status);
  });
});
