// The working paper built to bytes, written to a real file and read back with ExcelJS
// and with a second reader (Debian's python3-openpyxl).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { packageParts } from '@tolvar/web/workbook/packageParts.ts';
import { writeWithRowBlocks } from '@tolvar/web/workbook/writeWorkbook.ts';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { withComputation } from '../engine/monthly.ts';
import { migrateVatWorkbookStore } from '../store/migrate.ts';
import type { VatClient } from '../store/records.ts';
import { client, period, values } from '../testing/fixtures.ts';
import { applyVat201Import } from '../vat201/import.ts';
import { recordManualOverride } from '../vat201/overrides.ts';
import { buildWorkingPaper, buildWorkingPaperBytes } from './build.ts';
import { COLOURS, FORMATS, safeSheetName, statusKind } from './styles.ts';

const NOW = new Date('2026-04-01T10:00:00.000Z');
const SHEETS = ['Summary', 'VAT201 Period Recon', 'Books Figures', 'Recon Items', 'VAT201 Imported Values', 'Import Warnings', 'Audit Trail', 'Annual Reconciliation', 'SARS Account (VATSA)'];
const CLEAN = { totalOutputTaxBox13: 1000, totalInputTaxBox19: 450, vatPayableRefundableBox20: 550, standardRateSuppliesBox1: 0 };

/**
 * 202503 reconciled with accepted items (+100.00 output, +50.00 input) and two adjustments
 * that cancel out; 202504 the same return against the same books with no items: output
 * 100.00, input −50.00, net 150.00 unexplained, "Component mismatch"; 202505 nothing
 * entered; 202506 a Box 14 warning corrected on its first source, then replaced by a
 * second return repeating the warning.
 */
function fixtureClient(): VatClient {
  const reconciled = period({
    code: '202503',
    vat201: CLEAN,
    books: {
      booksOutputVat: 900,
      booksInputVat: 500,
      notes: 'Agreed to trial balance',
      adjustments: [
        { component: 'output', classification: 'other_adjustment', amount: 10, reason: 'Accrual' },
        { component: 'output', classification: 'output_reversal', amount: -10, reason: 'Accrual reversed' },
      ],
    },
    items: [
      { area: 'output', amount: 100, resolved: true, sourceReference: 'INV-1', notes: 'Invoiced in April' },
      { area: 'input', amount: 50, resolved: true },
    ],
  });
  const mismatch = period({ code: '202504', vat201: { ...CLEAN, vatNumber: '4123456789' }, books: { booksOutputVat: 900, booksInputVat: 500 } });
  const empty = period({ code: '202505' });
  let c = client([reconciled, mismatch, empty, period({ code: '202506' })]);
  const warning = ['Could not parse box 14 from VAT201.'];
  const june = values({ ...CLEAN, taxPeriod: '202506' });
  c = applyVat201Import(c, june, { sourceFileName: 'june.pdf', parseWarnings: warning, replace: false, vatMismatch: false, actionBy: 'A. Preparer' }).client;
  c.periods[3] = recordManualOverride(c.periods[3]!, 'capitalGoodsInputBox14', 12.5, 'Read from page 2', 'A. Preparer');
  c = applyVat201Import(c, june, {
    sourceFileName: 'june-amended.pdf', parseWarnings: warning, replace: true, vatMismatch: false, replacementReason: 'Amended return',
  }).client;
  return c;
}

let dir: string;
beforeAll(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2026-03-15T09:30:00.000Z'));
  dir = mkdtempSync(join(tmpdir(), 'vatdesk-paper-'));
});
afterAll(() => {
  vi.useRealTimers();
  rmSync(dir, { recursive: true, force: true });
});

async function writeAndRead(c: VatClient, name: string) {
  const path = join(dir, name);
  writeFileSync(path, await buildWorkingPaperBytes(c, { now: NOW }));
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.readFile(path);
  return { path, workbook };
}

const argbOf = (cell: ExcelJS.Cell) => (cell.fill as ExcelJS.FillPattern | undefined)?.fgColor?.argb;
/** Cells 1 to the sheet's last column, an empty cell as null. */
const rowValues = (sheet: ExcelJS.Worksheet, r: number) =>
  Array.from({ length: sheet.columnCount }, (_, i) => sheet.getRow(r).getCell(i + 1).value ?? null);

function readWithOpenpyxl(path: string) {
  const script = `
import json, sys, warnings, datetime
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter('always')
    import openpyxl
    wb = openpyxl.load_workbook(sys.argv[1])
def plain(v):
    if isinstance(v, datetime.datetime): return v.isoformat()
    return v
out = {'warnings': [str(w.message) for w in caught], 'sheets': wb.sheetnames, 'formulas': 0, 'recon': [], 'frozen': {}, 'filters': {}}
for ws in wb.worksheets:
    out['frozen'][ws.title] = ws.freeze_panes
    out['filters'][ws.title] = ws.auto_filter.ref
    for row in ws.iter_rows():
        for cell in row:
            if cell.data_type == 'f': out['formulas'] += 1
for row in wb['VAT201 Period Recon'].iter_rows(min_row=2, values_only=True):
    out['recon'].append([plain(v) for v in row])
out['amountFormat'] = wb['VAT201 Period Recon']['E2'].number_format
print(json.dumps(out))
`;
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, path], { encoding: 'utf8' }));
}

describe('the working paper of a fixture client', () => {
  let workbook: ExcelJS.Workbook;
  let path: string;
  let client: VatClient;
  beforeAll(async () => {
    client = fixtureClient();
    ({ workbook, path } = await writeAndRead(client, 'fixture.xlsx'));
  });

  it('has its properties and the nine sheets in order, with no formula anywhere', () => {
    expect(workbook.worksheets.map((s) => s.name)).toEqual(SHEETS);
    expect([workbook.creator, workbook.company, workbook.subject]).toEqual(['Tolvar Vatdesk', 'Tolvar', 'VAT201 reconciliation working paper']);
    expect(workbook.created?.toISOString()).toBe(NOW.toISOString());
    for (const sheet of workbook.worksheets) {
      sheet.eachRow({ includeEmpty: false }, (row) =>
        row.eachCell((cell) => expect(cell.type, `${sheet.name}!${cell.address}`).not.toBe(ExcelJS.ValueType.Formula)),
      );
    }
  });

  it('styles every table sheet: header, frozen first row, filter, widths, hairlines', () => {
    for (const sheet of workbook.worksheets.slice(1)) {
      const header = sheet.getRow(1);
      const columns = header.cellCount;
      expect(header.height).toBe(32);
      expect(header.getCell(1).font).toMatchObject({ bold: true, color: { argb: COLOURS.white } });
      expect(argbOf(header.getCell(columns))).toBe(COLOURS.navy);
      expect(header.getCell(1).border?.bottom).toEqual({ style: 'thin', color: { argb: COLOURS.slate } });
      expect(sheet.views[0]).toMatchObject({ state: 'frozen', ySplit: 1, showGridLines: false });
      expect(sheet.autoFilter).toBe(`A1:${sheet.getColumn(columns).letter}1`);
      expect(sheet.pageSetup).toMatchObject({ orientation: 'landscape', fitToPage: true, fitToWidth: 1, fitToHeight: 0 });
      expect(sheet.getRow(2).getCell(1).border?.bottom).toEqual({ style: 'hair', color: { argb: COLOURS.slate } });
    }
    const recon = workbook.getWorksheet('VAT201 Period Recon')!;
    expect([1, 2, 5, 14, 17, 20].map((c) => recon.getColumn(c).width)).toEqual([12, 13, 18, 12, 30, 52]);
    expect(recon.getRow(2).getCell(20).alignment).toEqual({ vertical: 'top', wrapText: true });
    expect(recon.getRow(2).getCell(5).alignment).toEqual({ vertical: 'top' });
  });

  it('writes each figure of the period recon as the engine computes it, with its formats and fills', () => {
    const recon = workbook.getWorksheet('VAT201 Period Recon')!;
    // 202504 by hand: 1,000 − 900 = 100.00; 450 − 500 = −50.00; 550 − 400 = 150.00; no items.
    expect(rowValues(recon, 3)).toEqual([
      '202504', new Date('2025-04-01T00:00:00.000Z'), new Date('2025-04-30T00:00:00.000Z'), 'Yes',
      1000, 900, 100, 450, 500, -50, 550, 400, 150, 0, 0, 150, 'Component mismatch', 'src-202504.pdf', 'high',
      '202504: unexplained difference of 150.00 remains after recon items.; 202504: output VAT component difference is 100.00 after output reconciling items.; 202504: input VAT component difference is -50.00 after input reconciling items.',
    ]);
    const row = recon.getRow(3);
    for (let c = 1; c <= 20; c += 1) expect(argbOf(row.getCell(c)), `column ${c}`).toBe(COLOURS.amber);
    expect(row.getCell(17).font).toMatchObject({ bold: true, color: { argb: COLOURS.brown } });
    expect(row.getCell(2).numFmt).toBe(FORMATS.date);
    expect(row.getCell(10).numFmt).toBe(FORMATS.amount);
    expect(row.getCell(14).numFmt).toBe(FORMATS.count);
    expect(FORMATS.amount).toBe('#,##0.00;[Red](#,##0.00);-');

    // 202503 reconciled: no whole-row fill, a mint status; 202505 nothing: grey, blanks stay blank.
    expect(argbOf(recon.getRow(2).getCell(1))).toBeUndefined();
    expect(argbOf(recon.getRow(2).getCell(17))).toBe(COLOURS.mint);
    expect(rowValues(recon, 4).slice(3, 17)).toEqual(['No', null, null, null, null, null, null, null, null, null, 0, 0, null, 'Incomplete']);
    expect(argbOf(recon.getRow(4).getCell(5))).toBe(COLOURS.grey);
    expect(recon.getRow(4).getCell(17).font).toMatchObject({ bold: true, color: { argb: COLOURS.navy } });

    // Every figure of every row equals the engine's result.
    client.periods.forEach((p, i) => {
      const c = withComputation(p, client.vatNumber).computed;
      const r = recon.getRow(2 + i);
      expect([5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16].map((col) => r.getCell(col).value ?? null)).toEqual([
        c.vat201OutputVat, c.booksOutputVat, c.outputDifference, c.vat201InputVat, c.booksInputVat, c.inputDifference,
        c.vat201Net, c.booksNet, c.difference, c.reconItemsCount, c.reconItemsTotal, c.unexplained,
      ]);
    });
  });

  it('books: adjustments that cancel out show 0, none an empty cell; a missing net is flagged amber', () => {
    const books = workbook.getWorksheet('Books Figures')!;
    expect(rowValues(books, 2)).toEqual(['202503', null, null, null, 900, 500, 0, 400, 'Complete', 'Agreed to trial balance']);
    expect(rowValues(books, 3).slice(6, 9)).toEqual([null, 400, 'Complete']);
    expect(rowValues(books, 4).slice(7, 9)).toEqual([null, 'Incomplete or invalid - review warnings']);
    expect(argbOf(books.getRow(4).getCell(9))).toBe(COLOURS.amber);
    expect(argbOf(books.getRow(2).getCell(9))).toBeUndefined();
    expect(books.getRow(2).getCell(7).numFmt).toBe(FORMATS.amount);
  });

  it('recon items, imported values and warnings carry their statuses', () => {
    const items = workbook.getWorksheet('Recon Items')!;
    expect(rowValues(items, 2)).toEqual([
      '202503', 'output', 'Timing', 100, 'other', 'Accepted', 'Invoiced in April', 'INV-1', 'Preparer', new Date('2026-03-01T08:00:00.000Z'),
    ]);
    expect(items.getRow(2).getCell(10).numFmt).toBe(FORMATS.date);

    const imported = workbook.getWorksheet('VAT201 Imported Values')!;
    // Three imported periods of 31 boxes and five header rows each.
    expect(imported.rowCount).toBe(1 + 3 * 36);
    expect(rowValues(imported, 2)).toEqual(['202503', '1', 'Standard-rate supplies, excluding capital goods/services and accommodation', 0, 'src-202503.pdf', 'Calculated/imported zero']);
    expect(rowValues(imported, 3).slice(3)).toEqual([null, 'src-202503.pdf', 'Blank on VAT201']);
    expect(rowValues(imported, 33)).toEqual(['202503', null, 'Trading name', null, 'src-202503.pdf', 'Imported metadata']);
    expect(imported.getRow(35).getCell(4).value).toBe('202503');
    expect(imported.getRow(35).getCell(4).numFmt).toBe(FORMATS.text);
    expect(imported.getRow(36).getCell(4).numFmt).toBe(FORMATS.date);

    const warnings = workbook.getWorksheet('Import Warnings')!;
    // The first source's warning, resolved by its override, stays mint with its evidence.
    expect(rowValues(warnings, 2)).toEqual([
      '202506', 'june.pdf', 'Could not parse box 14 from VAT201.', 'Yes', new Date('2026-03-15T09:30:00.000Z'), 'Resolved by manual override',
      'capitalGoodsInputBox14 · blank → 12.5 · Read from page 2 · A. Preparer · 2026-03-15T09:30:00.000Z',
    ]);
    expect(argbOf(warnings.getRow(2).getCell(7))).toBe(COLOURS.mint);
    expect(rowValues(warnings, 3).slice(1, 7)).toEqual(['june-amended.pdf', 'Could not parse box 14 from VAT201.', 'Yes', new Date('2026-03-15T09:30:00.000Z'), 'Review required', null]);
    expect(argbOf(warnings.getRow(3).getCell(1))).toBe(COLOURS.amber);
    expect(warnings.getRow(2).getCell(5).numFmt).toBe(FORMATS.dateTime);
  });

  it('the audit trail lists sources, overrides, adjustments and items by kind', () => {
    const audit = workbook.getWorksheet('Audit Trail')!;
    const events = [] as unknown[][];
    audit.eachRow((row, r) => r > 1 && events.push([row.getCell(1).value, row.getCell(2).value]));
    expect(events).toEqual([
      ['202503', 'VAT201 source imported'],
      ['202503', 'Books VAT adjustment'],
      ['202503', 'Books VAT adjustment'],
      ['202503', 'Reconciling item accepted'],
      ['202503', 'Reconciling item accepted'],
      ['202504', 'VAT201 source imported'],
      ['202506', 'VAT201 source superseded'],
      ['202506', 'VAT201 source imported'],
      ['202506', 'Manual VAT201 override'],
    ]);
    const superseded = rowValues(audit, 8);
    expect(superseded.slice(3, 11)).toEqual(['No', expect.any(String), 'june.pdf', null, '202506', 'low', 'No', 'Amended return']);
    expect(superseded.slice(14)).toEqual(['Could not parse box 14 from VAT201.', 'A. Preparer']);
    expect(rowValues(audit, 10).slice(4, 16)).toEqual([
      expect.any(String), 'june.pdf', null, null, null, null, null, 'capitalGoodsInputBox14', null, 12.5, 'Read from page 2', 'A. Preparer',
    ]);
    expect(rowValues(audit, 3).slice(11, 16)).toEqual(['output / other_adjustment', null, 10, 'Accrual', 'Local user']);
    expect(rowValues(audit, 5)[14]).toBe('Timing — Invoiced in April');
  });

  it('the summary holds the client, the year totals and the year status', () => {
    const summary = workbook.getWorksheet('Summary')!;
    expect(summary.getCell('A1').value).toBe('Tolvar Vatdesk - VAT working paper');
    expect(summary.getCell('A1').font).toMatchObject({ bold: true, size: 18, color: { argb: COLOURS.white } });
    expect(summary.getCell('C1').isMerged).toBe(true);
    expect([1, 2, 3].map((c) => summary.getColumn(c).width)).toEqual([34, 22, 38]);
    expect(rowValues(summary, 2)).toEqual(['Client', 'Acme Trading', null]);
    expect(summary.getCell('B7').value).toEqual(NOW);
    expect(summary.views[0]).toMatchObject({ state: 'frozen', ySplit: 8, showGridLines: false });
    // 202505 has no Box 20 and no books, so every total is blank; four periods lack a figure.
    expect(rowValues(summary, 10)).toEqual(['Total VAT201 net (Box 20)', null, 'Incomplete - at least one Box 20 is missing']);
    expect(summary.getCell('B14').value).toBe('Review required');
    expect(argbOf(summary.getCell('B14'))).toBe(COLOURS.amber);
    expect(summary.getCell('C14').value).toMatch(/^2 incomplete period\(s\); \d+ review warning\(s\)$/);
  });

  it('opens in a second reader without complaint, with the same figures and no formula', () => {
    const read = readWithOpenpyxl(path);
    expect(read.warnings).toEqual([]);
    expect(read.sheets).toEqual(SHEETS);
    expect(read.formulas).toBe(0);
    expect(read.frozen['VAT201 Period Recon']).toBe('A2');
    expect(read.frozen.Summary).toBe('A9');
    expect(read.filters['Audit Trail']).toBe('A1:P1');
    expect(read.amountFormat).toBe('#,##0.00;[Red](#,##0.00);-');
    client.periods.forEach((p, i) => {
      const c = withComputation(p, client.vatNumber).computed;
      expect(read.recon[i].slice(4, 17)).toEqual([
        c.vat201OutputVat, c.booksOutputVat, c.outputDifference, c.vat201InputVat, c.booksInputVat, c.inputDifference,
        c.vat201Net, c.booksNet, c.difference, c.reconItemsCount, c.reconItemsTotal, c.unexplained, c.derivedStatus,
      ]);
    });
  });
});

/** A year of months, each with `lines` adjustments whose reasons need escaping or leave ASCII. */
function busyClient(lines: number): VatClient {
  const months = ['202503', '202504', '202505', '202506', '202507', '202508', '202509', '202510', '202511', '202512', '202601', '202602'];
  return client(
    months.map((code, month) =>
      period({
        code,
        vat201: CLEAN,
        books: {
          booksOutputVat: 900,
          booksInputVat: 500,
          adjustments: Array.from({ length: lines }, (_, i) => ({
            component: i % 2 === 0 ? 'output' : 'input',
            classification: 'other_adjustment',
            amount: i % 3 === 0 ? -12.5 : 1234.56,
            reason: i % 4 === 0 ? `Journal ${i}: Mokoena & Sons <Pty> — crédit note` : ` Journal ${i}\nreversed `,
          })),
        },
        items: month % 5 === 0 ? [{ area: 'output', amount: 100, resolved: true, sourceReference: 'INV-1', notes: 'Invoiced in April' }] : [],
      }),
    ),
  );
}

describe('the working paper package', () => {
  it.each([
    ['the fixture client', fixtureClient],
    ['an empty client', () => client([])],
    ['a year of busy months', () => busyClient(150)],
  ])("is the library's own, part for part, for %s", async (_, make) => {
    const workbook = buildWorkingPaper(make(), { now: NOW });
    // Rendered here throughout: a cell the row writer did not know would throw, not fall back.
    const ours = await packageParts(await writeWithRowBlocks(workbook, {}));
    const library = await packageParts(new Uint8Array((await workbook.xlsx.writeBuffer()) as ArrayBuffer));
    expect(Object.keys(ours)).toEqual(Object.keys(library));
    for (const name of Object.keys(library)) expect(ours[name], name).toBe(library[name]);
  });
});

describe('the working paper of an empty client', () => {
  it('says "(none)", "None" and "No source or override events"', async () => {
    const { workbook, path } = await writeAndRead(client([]), 'empty.xlsx');
    const summary = workbook.getWorksheet('Summary')!;
    expect([10, 11, 12, 13].map((r) => rowValues(summary, r))).toEqual([
      ['Total VAT201 net (Box 20)', null, 'Incomplete - at least one Box 20 is missing'],
      ['Total books net', null, 'Incomplete - at least one books VAT component is missing'],
      ['Net difference', null, 'Incomplete - dependent source is missing'],
      ['Unexplained difference', null, 'Incomplete - dependent source is missing'],
    ]);
    expect(rowValues(summary, 14)).toEqual(['Year status', 'Incomplete', '0 incomplete period(s); 0 review warning(s)']);
    expect(argbOf(summary.getCell('B14'))).toBe(COLOURS.grey);
    expect(workbook.getWorksheet('VAT201 Period Recon')!.rowCount).toBe(1);
    expect(workbook.getWorksheet('Books Figures')!.rowCount).toBe(1);
    expect(rowValues(workbook.getWorksheet('Recon Items')!, 2)[0]).toBe('(none)');
    expect(rowValues(workbook.getWorksheet('Recon Items')!, 2).slice(1).every((v) => v === null)).toBe(true);
    expect(rowValues(workbook.getWorksheet('VAT201 Imported Values')!, 2)[0]).toBe('(none)');
    expect(workbook.getWorksheet('Import Warnings')!.getCell('C2').value).toBe('None');
    expect(workbook.getWorksheet('Audit Trail')!.getCell('B2').value).toBe('No source or override events');
    expect(readWithOpenpyxl(path).warnings).toEqual([]);
  });

  it('odd stored values become empty cells, never a failure', async () => {
    // Read as the page reads a stored workbook, then given a figure no file can hold.
    const stored = { ...period({ code: '202506', vat201: { totalOutputTaxBox13: 'ten' } }), vat201ImportWarnings: 'not a list', vat201ManualOverrides: null, periodStart: 'someday' };
    const read = migrateVatWorkbookStore(JSON.parse(JSON.stringify({ version: 2, clients: [{ ...client([]), periods: [stored] }] })));
    const odd = read.clients[0]!.periods[0]!;
    odd.books.booksOutputVat = Number.POSITIVE_INFINITY;
    const { workbook } = await writeAndRead(client([odd]), 'odd.xlsx');
    expect(rowValues(workbook.getWorksheet('VAT201 Period Recon')!, 2).slice(1, 6)).toEqual([null, new Date('2025-06-30T00:00:00.000Z'), 'Yes', null, null]);
    expect(rowValues(workbook.getWorksheet('Books Figures')!, 2).slice(4, 5)).toEqual([null]);
  });
});

describe('styles', () => {
  it.each([
    ['Component mismatch', 'review'],
    ['Unexplained difference', 'review'],
    ['Review required', 'review'],
    ['Incomplete - dependent source is missing', 'neutral'],
    ['In progress', 'neutral'],
    ['Open', 'neutral'],
    ['Reconciled', 'done'],
    ['Complete', 'done'],
  ])('%j is %s', (text, kind) => expect(statusKind(text)).toBe(kind));

  it.each([
    ['Summary', 1, 'Summary'],
    ['A/B\\C?D*E[F]', 2, 'A B C D E F'],
    [' [*] ', 3, 'Sheet3'],
    ['x'.repeat(40), 4, 'x'.repeat(31)],
  ])('sheet name %j', (name, position, safe) => expect(safeSheetName(name, position)).toBe(safe));
});
