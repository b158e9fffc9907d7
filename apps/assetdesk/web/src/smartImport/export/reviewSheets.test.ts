import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { buildCleanWorkbook } from './buildCleanWorkbook.ts';
import { decisionRows } from './decisionRows.ts';
import { cleanWorkbookPackage } from './finishWorkbook.ts';
import { fixGuidance } from './fixGuidance.ts';
import type { ReconciliationEntry } from './reconciliation.ts';
import { pairViews } from '../disposalPairView.ts';
import type { DisposalPair } from '../stagedRow.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { noDecisions, stagedRow } from './testRows.ts';

function entry(extra: Partial<ReconciliationEntry>): ReconciliationEntry {
  return {
    rowId: 'S_1', sourceSheet: 'S', sourceRow: 1, description: 'x', reviewReason: '', eligibilityGate: 'eligible', eligibilityReason: '',
    issueGroupIds: [], relatedIssueGroupIds: [], bucket: 'blocked', reasonCode: 'import_validation_blocked', reason: '', validationErrors: [], ...extra,
  };
}

const termsItem: IssueGroup = {
  id: 'S-terms', issueType: 'depreciation_terms', severity: 'high', issueLevel: 'advisory', title: 'S - Depreciation rate found', description: '',
  affectedRowIds: ['S_1'], affectedRowCount: 1, acknowledged: false,
  suggestedFixes: [{ id: 'c', label: 'Convert dep rate to useful life', description: '', action: 'set_depreciation_treatment' }],
};

describe('fix guidance', () => {
  const cases: Array<[string, ReconciliationEntry, IssueGroup[], string, string]> = [
    ['two fields with the same guidance give one text', entry({ validationErrors: [{ field: 'name', message: 'a' }, { field: 'description', message: 'b' }] }), [],
      'Enter a usable asset description in the source workbook, then rescan and re-download.', 'Source workbook → description column'],
    ['a missing lease term with no recorded error', entry({ reason: 'Lease term (years) is required for Leasehold Improvements and must be a positive whole number.' }), [],
      'Enter a positive whole-number lease term in years for this asset, then re-download.', 'Needs Review table → Lease term (years)'],
    ['no errors at all', entry({}), [],
      'Correct every validation error shown in Reason in the source workbook, then rescan and re-download.', 'Source workbook → fields named in Reason'],
    ['two different fields joined', entry({ validationErrors: [{ field: 'cost', message: 'Cost is required.' }, { field: 'weird', message: 'Odd value.' }] }), [],
      "In Tolvar: if the cost review card offers the correct source column, use its 'Use Column …' button. Or: enter a valid cost in the source workbook and rescan. Correct this validation error in the source workbook: Odd value. Then rescan and re-download.",
      'Must fix card → Use Column …; Source workbook → cost column; Source workbook → field named in Reason'],
    ['a useful life with the rate conversion on offer', entry({ validationErrors: [{ field: 'usefulLife', message: 'm' }] }), [termsItem],
      "In Tolvar: use 'Convert dep rate to useful life' for this sheet. Or: enter a valid useful life in the source workbook and rescan.",
      'Depreciation-term review card → Convert dep rate to useful life; Source workbook → useful-life column'],
    ['a duplicate item holding the row', entry({ bucket: 'excluded_named', reasonCode: 'needs_review', eligibilityGate: 'blocking_issue', issueGroupIds: ['d'] }),
      [{ ...termsItem, id: 'd', issueType: 'duplicate_asset' }],
      'Acknowledge that this duplicate group must import as separate assets, then re-download.', 'Check band → Keep as separate assets'],
    ['a contra line', entry({ bucket: 'excluded_named', reasonCode: 'contra_reconciling' }), [],
      "No Tolvar action needed if the contra belongs to the source register's own history. To remove the difference, correct or net the line in the source workbook and rescan.",
      'Source workbook → contra line'],
  ];
  it.each(cases)('%s', (_name, e, items, howToFix, where) => {
    expect(fixGuidance(e, items)).toEqual({ howToFix, where });
  });
});

const pairRows = [
  stagedRow('FAR', 4, { referenceCode: 'V-9', description: 'Old bakkie', purchaseDate: '2015-01-01', cost: 1234.5 }, { suggestedClass: 'Motor vehicles', possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' }),
  stagedRow('FAR', 9, { referenceCode: 'V-9', description: 'Old bakkie sold', purchaseDate: '2015-01-01', cost: -1234.5 }, { suggestedClass: 'Motor vehicles', possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative' }),
  stagedRow('FAR', 12, { description: 'Forklift', cost: 500 }, { suggestedClass: 'Machinery', possibleDisposalPairId: 'disposal_pair_2', disposalPairRole: 'positive' }),
  stagedRow('FAR', 13, { description: 'Forklift sold', cost: -500 }, { suggestedClass: 'Machinery', possibleDisposalPairId: 'disposal_pair_2', disposalPairRole: 'negative' }),
];
const pairs: DisposalPair[] = [
  { id: 'disposal_pair_1', positiveRowId: 'FAR_4', negativeRowId: 'FAR_9', evidence: ['same code', 'opposite cost'] },
  { id: 'disposal_pair_2', positiveRowId: 'FAR_12', negativeRowId: 'FAR_13', evidence: ['opposite cost'] },
];
const overrides = [{ pairId: 'disposal_pair_1', status: 'unresolved' as const }, { pairId: 'disposal_pair_2', status: 'confirmed_disposal' as const }];

describe('decisions and disposal sheets', () => {
  it('records single and bulk class confirmations, confirmed and unresolved pairs and the take-on date', () => {
    const rows = decisionRows({
      rows: [], depreciationTreatmentOverrides: [{ sheetName: 'Computers', treatment: 'convert_rate_to_life', columnIndex: 4 }],
      mappingOverrides: [{ sheetName: 'Computers', field: 'cost', columnIndex: 3 }, { sheetName: 'Computers', field: 'usefulLife', columnIndex: null }],
      sheetClassDecisions: [{ sheetName: 'Boats', suggestedName: 'Boats', action: 'create_custom', customClassName: 'Boats' }, { sheetName: 'Notes', suggestedName: 'Notes', action: 'pending' }],
      sourceClassDecisions: [{ sheetName: 'FAR', sourceLabel: 'Trekkers', action: 'map_to_existing', targetClass: 'Farming equipment' }],
      rowClassDecisions: [
        { rowId: 'FAR_3', assetClass: 'Machinery', scope: 'row' },
        { rowId: 'FAR_5', assetClass: 'Computer', scope: 'bulk' },
      ],
      pairViews: pairViews(pairRows, pairs, overrides).pairs,
      issueGroups: [], issueAcknowledgements: [], anomalyDecisions: [], clamps: [], writtenRowIds: new Set(),
      confirmedTakeOnDate: '2026-02-28', financialDerivationNotes: [],
    });
    expect(rows.map((r) => [r.decisionType, r.sourceColumn, r.action, r.note])).toEqual([
      ['Depreciation treatment', 'Column 5', 'Dep rate converted to useful life (100 ÷ rate)', ''],
      ['Column mapping override', 'Column 4', 'Column 4 used as cost', ''],
      ['Column mapping override', '', 'Mapping cleared for usefulLife', ''],
      ['Sheet class decision', '', 'Created custom asset class (Boats)', 'Suggested from sheet tab: Boats'],
      ['Source class decision', '', 'Mapped source class to existing Tolvar class (Farming equipment)', ''],
      ['Row class confirmation', 'Source row 3', 'Confirmed as Machinery', 'Single-row confirmation (FAR_3)'],
      ['Row class confirmation', 'Source row 5', 'Confirmed as Computer', 'Bulk confirmation (FAR_5)'],
      ['Disposal left unresolved', '', 'Unresolved - accountant review required (V-9)', 'Net cost R0.00; not imported as active assets; exported to Smart Import Disposals.'],
      ['Disposal confirmed', '', 'Confirmed as disposal', 'opposite cost'],
      ['take_on_date', '', 'Applied confirmed take-on date 2026-02-28 to every exported active asset.', 'Cost, accumulated depreciation and carrying values apply at this date.'],
    ]);
  });

  it('writes the disposals sheet only with pairs, money as text, and keeps the pair rows off the class sheets', () => {
    const rows = pairRows.slice(0, 2);
    const built = buildCleanWorkbook(rows, noDecisions({ disposalPairs: pairs, disposalOverrides: overrides }));
    const sheet = XLSX.utils.sheet_to_json<unknown[]>(built.workbook.Sheets['Smart Import Disposals']!, { header: 1, defval: null });
    expect(sheet[2]).toEqual(['Unresolved - accountant review required', 'FAR', 4, 9, 'V-9', 'Old bakkie', 'Old bakkie sold', 'R1 234.50', '-R1 234.50', 'R0.00',
      '—', '—', '—', 'low', 'same code; opposite cost', 'Left unresolved by accountant - not imported as active assets']);
    expect(built.reconciliation.entries.map((e) => [e.bucket, e.reasonCode])).toEqual([['excluded_named', 'disposal'], ['excluded_named', 'disposal']]);
    expect(buildCleanWorkbook(rows.map((r) => ({ ...r, possibleDisposalPairId: undefined, disposalPairRole: undefined })), noDecisions()).workbook.SheetNames)
      .not.toContain('Smart Import Disposals');
  });
});

describe('styled finish', () => {
  it('styles the summary banner, headers, check line and frozen rows with the audit pack palette', async () => {
    const rows = [stagedRow('Computers', 5, { referenceCode: 'C-1', description: 'Dell laptop', purchaseDate: '2022-03-15', cost: 18500, accDepreciationAtTakeOn: 500, usefulLife: 3 }, { suggestedClass: 'Computer' })];
    const finished = await cleanWorkbookPackage(buildCleanWorkbook(rows, noDecisions()).workbook);
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(finished as unknown as ArrayBuffer);
    const summary = book.getWorksheet('Import Summary')!;
    expect(summary.getRow(1).height).toBe(54);
    expect(summary.getCell(1, 1).alignment?.indent).toBe(10);
    expect(summary.getImages()).toHaveLength(1);
    const check = summary.getColumn(1).values.findIndex((value) => String(value ?? '').startsWith('CHECK'));
    expect((summary.getCell(check, 4).fill as ExcelJS.FillPattern).fgColor?.argb).toBe('FFDCFCE7');
    expect(summary.views[0]).toMatchObject({ state: 'frozen', ySplit: 2, showGridLines: false });
    const computer = book.getWorksheet('Computer')!;
    expect((computer.getCell(1, 1).fill as ExcelJS.FillPattern).fgColor?.argb).toBe('FFB7F7D0');
    expect(computer.getCell(2, 6).numFmt).toBe('#,##0.00;[Red](#,##0.00);"-"');
    expect(computer.views[0]).toMatchObject({ state: 'frozen', ySplit: 1 });
    const detail = book.getWorksheet('Detail — All Rows')!;
    expect(detail.getRow(1).height).toBe(26);
    expect(detail.getCell(1, 1).font?.color?.argb).toBe('FF78350F');
    expect(detail.views[0]).toMatchObject({ state: 'frozen', ySplit: 2 });
    // The banner spans exactly the sheet's header columns.
    expect(detail.model.merges).toEqual(['A1:BB1']);
    expect(book.getWorksheet('Detail — Decisions')!.model.merges).toEqual(['A1:F1']);
    expect(summary.model.merges).toEqual(['A1:I1']);
  });
});
