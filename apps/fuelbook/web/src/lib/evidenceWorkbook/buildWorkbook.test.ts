// The evidence workbook built from the worked claim: its sheets, formats and fills, the
// exact controls, draft and empty tables, the ledger's running balance, reproducible
// bytes, and the file read back by ExcelJS and by a second reader (python3-openpyxl).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildClaimWorkspace, type ClaimWorkspace } from '../claim/claimWorkspace.ts';
import { FIXTURE_TIME, TANK_ACCOUNT } from '../claim/testing/claimFixture.ts';
import { claimScenario } from '../claim/testing/claimScenario.ts';
import type { DieselDocument, LitreMovement } from '../model/document.ts';
import { buildDocumentWorkbook, buildDocumentWorkbookBytes, DOCUMENT_WORKBOOK_SHEET_NAMES, NO_PERIOD_MESSAGE } from './buildWorkbook.ts';
import { COLOURS, FORMATS, NO_RECORDS } from './sheetLayout.ts';
import { documentWorkbookFilename, sanitizeWorkbookFilenamePart } from './workbookName.ts';

const AT = '2026-04-03T09:15:00.000Z';
const workspaceOf = (doc: DieselDocument): ClaimWorkspace => buildClaimWorkspace(doc, { generatedAt: AT });

function built(doc: DieselDocument, mode: 'final' | 'draft' = 'final'): ExcelJS.Workbook {
  const result = buildDocumentWorkbook(workspaceOf(doc), { mode, generatedAt: AT });
  if (!result.ok) throw new Error(result.message);
  return result.value;
}

async function bytesOf(doc: DieselDocument, mode: 'final' | 'draft' = 'final', generatedAt = AT): Promise<Uint8Array> {
  const result = await buildDocumentWorkbookBytes(workspaceOf(doc), { mode, generatedAt });
  if (!result.ok) throw new Error(result.message);
  return result.value;
}

/** Rows of a sheet as texts and values, from the row after the header holding `header`. */
function tableBelow(sheet: ExcelJS.Worksheet, header: string): { header: number; rows: ExcelJS.CellValue[][] } {
  let at = 0;
  sheet.eachRow((row, n) => {
    if (!at && row.getCell(1).value === header) at = n;
  });
  const rows: ExcelJS.CellValue[][] = [];
  for (let n = at + 1; n <= sheet.rowCount && sheet.getRow(n).hasValues; n += 1) {
    rows.push((sheet.getRow(n).values as ExcelJS.CellValue[]).slice(1));
  }
  return { header: at, rows };
}

const fieldValue = (sheet: ExcelJS.Worksheet, label: string): ExcelJS.Cell => {
  let found: ExcelJS.Cell | null = null;
  sheet.eachRow((row) => {
    if (!found && row.getCell(1).value === label) found = row.getCell(2);
  });
  if (!found) throw new Error(`no field ${label}`);
  return found;
};

const fillOf = (cell: ExcelJS.Cell) => (cell.fill as ExcelJS.FillPattern | undefined)?.fgColor?.argb;

/** The scenario without its VAT201 review: a final export is refused, a draft is not. */
const unreviewed = (): DieselDocument => ({ ...claimScenario(), vat201ReviewEvents: [] });

/** Two tanks: a transfer from the first to the second, and a voided issue. */
function withTransferAndVoid(): DieselDocument {
  const doc = claimScenario();
  const moved = (m: Partial<LitreMovement> & { id: string }): LitreMovement => ({
    type: 'tank_issue', status: 'posted', date: '2026-03-05', litresMl: 0, sourceAccountId: TANK_ACCOUNT, destinationAccountId: 'acc-asset-tr01',
    memo: '', createdAt: FIXTURE_TIME, ...m,
  });
  return {
    ...doc,
    accounts: [...doc.accounts, { id: 'acc-tank-2', kind: 'tank', label: 'Tank TA2', entityId: 'tank-2', active: true }],
    tanks: [...doc.tanks, { id: 'tank-2', code: 'TA2', name: 'Bowser', location: 'Camp', capacityLitres: 1000, accountId: 'acc-tank-2', active: true }],
    movements: [
      ...doc.movements,
      moved({ id: 'mv-transfer', type: 'transfer', litresMl: 250_000, destinationAccountId: 'acc-tank-2', memo: 'To the bowser' }),
      moved({ id: 'mv-voided', date: '2026-03-06', litresMl: 40_000, status: 'voided', voidedAt: '2026-03-07T08:00:00.000Z' }),
    ],
  };
}

describe('evidence workbook', () => {
  it('holds the thirteen sheets in order with the reviewed figures, formats and fills', () => {
    const workbook = built(claimScenario());
    expect(workbook.worksheets.map((s) => s.name)).toEqual([...DOCUMENT_WORKBOOK_SHEET_NAMES]);
    expect(workbook.creator).toBe('Tolvar Fuelbook');
    expect(workbook.created.toISOString()).toBe(AT);
    const cover = workbook.getWorksheet('Cover')!;
    expect(cover.getCell('A1').value).toBe('Tolvar Diesel Accountant Evidence Workbook');
    expect(fillOf(cover.getCell('A1'))).toBe(COLOURS.header);
    expect(fieldValue(cover, 'Business name').value).toBe('Karoo Boerdery (Pty) Ltd');
    expect(fieldValue(cover, 'Refund rate and source').value).toBe('R 0.3913 per litre — effective shared rate engine / user-maintained rule');
    expect(fieldValue(cover, 'Export classification').value).toBe('FINAL REVIEWED WORKING PAPER');

    const summary = workbook.getWorksheet('Claim Summary')!;
    expect(summary.getCell('A17').value).toBe('Unreviewed litres');
    expect(fillOf(summary.getCell('B17'))).toBe(COLOURS.warning);
    expect(summary.getCell('B5').numFmt).toBe(FORMATS.litres);
    expect(fieldValue(summary, 'Signed raw variance (physical minus expected)').numFmt).toBe(FORMATS.signedLitres);
    const refund = fieldValue(summary, 'Estimated refund');
    expect(refund.numFmt).toBe(FORMATS.rand);
    // 1,234.567 L automatic + 60 % of 100.001 L (60.000 L) at R 0.3913.
    expect(fieldValue(summary, 'Classified eligible issues').value).toBe(1294.567);
    expect(refund.value).toBe(506.56);
    const controls = tableBelow(summary, 'Control').rows;
    expect(controls.map((r) => r[4])).toEqual(['PASS', 'PASS', 'PASS']);
    expect(controls[2].slice(1, 4)).toEqual([506.56, 506.56, 0]);
    const gate = tableBelow(summary, 'Status');
    expect(gate.rows).toEqual([['PASS', 'Current final export gate satisfied.']]);
    expect(summary.getRow(gate.header - 1).getCell(1).value).toBe('Final export gate');

    const issues = workbook.getWorksheet('Issue Register')!;
    const register = tableBelow(issues, 'Date').rows;
    expect(register).toHaveLength(3);
    const bakkie = register.find((r) => r[24] === 'mv-bakkie')!;
    expect(bakkie.slice(16, 20)).toEqual([60, 40.001, 0, 0.6]);
    expect(issues.getRow(5).getCell(20).numFmt).toBe(FORMATS.percent);
    expect(register[2].slice(1, 3)).toEqual([1334.568, 'TOTAL']);
    expect(issues.autoFilter).toBeDefined();
  });

  it('refuses a final export with the first blocker and drafts one that says so', async () => {
    const refused = buildDocumentWorkbook(workspaceOf(unreviewed()), { mode: 'final', generatedAt: AT });
    expect(refused).toEqual({ ok: false, message: 'The selected period does not have a current VAT201 review.' });
    const noPeriod = buildDocumentWorkbook(workspaceOf({ ...unreviewed(), periods: [], selectedPeriodId: '' }), { mode: 'draft' });
    expect(noPeriod).toEqual({ ok: false, message: NO_PERIOD_MESSAGE });

    const workbook = built(unreviewed(), 'draft');
    const cover = workbook.getWorksheet('Cover')!;
    expect(cover.getCell('A1').value).toBe('DRAFT — NOT REVIEWED FOR SUBMISSION');
    expect(tableBelow(cover, 'Control / field').rows.length).toBeGreaterThan(10);
    const summary = workbook.getWorksheet('Claim Summary')!;
    const gate = tableBelow(summary, 'Status');
    expect(summary.getRow(gate.header - 1).getCell(1).value).toBe('Draft blockers');
    expect(gate.rows[0]).toEqual(['BLOCKER', 'The selected period does not have a current VAT201 review.']);
    expect(workbook.getWorksheet('VAT201 Support')!.getCell('A2').value).toBe('DRAFT / NOT FINAL — a current VAT201 support review is absent or stale.');
    expect(documentWorkbookFilename(workspaceOf(unreviewed()), 'draft')).toBe('Tolvar_Diesel_Evidence_Karoo_Boerdery_Pty_Ltd_2026_03_DRAFT.xlsx');
  });

  it('shows an empty table as one row and sets no auto-filter', () => {
    const workbook = built(claimScenario());
    const evidence = workbook.getWorksheet('Evidence Index')!;
    expect(tableBelow(evidence, 'Evidence ID').rows).toEqual([[NO_RECORDS]]);
    expect(evidence.autoFilter ?? null).toBeNull();
  });

  it('lists a transfer once per tank and leaves the balance alone for a voided movement', () => {
    const movements = tableBelow(built(withTransferAndVoid(), 'draft').getWorksheet('Tank Movements')!, 'Date').rows;
    // Tank, litres in, litres out, running balance, status, source id.
    const shown = movements.map((r) => [r[2], r[6], r[7], r[8], r[12], r[17]]);
    expect(shown).toEqual([
      ['Main tank', 2000, 0, 2000, 'posted', 'mv-purchase-1'],
      ['Main tank', 0, 100.001, 1899.999, 'posted', 'mv-bakkie'],
      ['Main tank', 0, 1234.567, 665.432, 'posted', 'mv-tractor'],
      ['Main tank', 0, 250, 415.432, 'posted', 'mv-transfer'],
      ['Bowser', 250, 0, 250, 'posted', 'mv-transfer'],
      ['Main tank', 0, 40, 415.432, 'voided', 'mv-voided'],
    ]);
  });

  it('marks a purchase without destinations', () => {
    const doc = claimScenario();
    const workbook = built({ ...doc, purchases: doc.purchases.map((p) => ({ ...p, destinations: [] })) }, 'draft');
    const [purchase, total] = tableBelow(workbook.getWorksheet('Purchases')!, 'Date').rows;
    expect(purchase[8]).toBe('');
    expect(purchase[11]).toBe('Missing destination');
    expect(total.slice(1, 7)).toEqual(['TOTAL', '', 2000, 40_000, 6_000, 46_000]);
  });

  it.each([
    ['Smit & Seuns (Edms) Bpk.', 'Smit_Seuns_Edms_Bpk'],
    ['  a / b : c  ', 'a_b_c'],
    ['x--y..z', 'x_y_z'],
    ['&&&', 'business'],
    ['A'.repeat(90), 'A'.repeat(80)],
  ])('names the file part of %j %j', (name, part) => {
    expect(sanitizeWorkbookFilenamePart(name, 'business')).toBe(part);
  });

  it('gives identical bytes for the same generation time', async () => {
    const doc = claimScenario();
    const first = await bytesOf(doc);
    const second = await bytesOf(JSON.parse(JSON.stringify(doc)) as DieselDocument);
    expect(Buffer.from(first).equals(Buffer.from(second))).toBe(true);
    const later = await bytesOf(doc, 'final', '2026-04-03T10:15:00.000Z');
    expect(Buffer.from(later).equals(Buffer.from(first))).toBe(false);
  });

  describe('read back from disk', () => {
    let dir = '';
    let path = '';
    beforeAll(async () => {
      dir = mkdtempSync(join(tmpdir(), 'fuelbook-evidence-'));
      path = join(dir, documentWorkbookFilename(workspaceOf(claimScenario()), 'final'));
      writeFileSync(path, await bytesOf(claimScenario()));
    });
    afterAll(() => rmSync(dir, { recursive: true, force: true }));

    it('reads in ExcelJS with the summary and the three controls', async () => {
      const workbook = new ExcelJS.Workbook();
      await workbook.xlsx.readFile(path);
      expect(workbook.worksheets.map((s) => s.name)).toEqual([...DOCUMENT_WORKBOOK_SHEET_NAMES]);
      const summary = workbook.getWorksheet('Claim Summary')!;
      expect(fillOf(summary.getCell('B17'))).toBe(COLOURS.warning);
      expect(tableBelow(summary, 'Control').rows.map((r) => r[4])).toEqual(['PASS', 'PASS', 'PASS']);
    });

    it('reads in openpyxl with the same sheets, fill and controls', () => {
      const script = [
        'import json, sys, openpyxl',
        'wb = openpyxl.load_workbook(sys.argv[1])',
        'ws = wb["Claim Summary"]',
        'results = [ws.cell(row=r, column=5).value for r in range(1, ws.max_row + 1) if ws.cell(row=r, column=5).value in ("PASS", "FAIL")]',
        'print(json.dumps({"sheets": wb.sheetnames, "fill": ws["B17"].fill.fgColor.rgb, "label": ws["A17"].value,',
        '  "results": results, "refund": ws["B27"].value, "format": ws["B27"].number_format}))',
      ].join('\n');
      const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, path], { encoding: 'utf8' }));
      expect(read).toEqual({
        sheets: [...DOCUMENT_WORKBOOK_SHEET_NAMES], fill: COLOURS.warning, label: 'Unreviewed litres',
        results: ['PASS', 'PASS', 'PASS'], refund: 506.56, format: FORMATS.rand,
      });
    });
  });
});
