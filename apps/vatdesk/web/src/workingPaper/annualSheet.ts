// Sheet 8, "Annual Reconciliation": the financial year's VAT201 totals against the
// financial statements, with coverage, comparisons, annual items, preparation and the
// evidence kept from a version 1 migration. One column set serves every section.
import type ExcelJS from 'exceljs';
import { exceedsTolerance, textOf } from '../engine/amounts.ts';
import { computeAnnualReconciliation, FINANCIAL_STATEMENT_INPUT_KEYS, type AnnualComparison } from '../engine/annual.ts';
import { getAnnualReconciliation } from '../engine/annualRecord.ts';
import { ANNUAL_TOTAL_ROWS } from '../engine/annualTotalRows.ts';
import type { FinancialStatementInputs, VatClient } from '../store/records.ts';
import { amountCell, textOrEmpty, timeCell, yesNo } from './cells.ts';
import { FORMATS, addTableSheet, applyStatusStyle, applyTableStyle, formatColumn } from './styles.ts';

const COLUMNS = [
  { header: 'Section', width: 24 },
  { header: 'Measure / description', width: 48 },
  { header: 'VAT201 / amount', width: 20 },
  { header: 'Financial statements / category', width: 24 },
  { header: 'Reconciling items / component', width: 23 },
  { header: 'Unexplained / side', width: 20 },
  { header: 'Source / calculation / reason', width: 76 },
  { header: 'Status', width: 22 },
  { header: 'Evidence / note', width: 62 },
  { header: 'Owner', width: 22 },
  { header: 'Created / prepared at', width: 22 },
  { header: 'Updated / resolved at', width: 22 },
  { header: 'Record ID / period codes', width: 48 },
] as const;


const INPUT_LABELS = [
  'Revenue or sales',
  'Standard-rated sales',
  'Zero-rated sales',
  'Exempt income',
  'Other income or non-supplies',
  'Capital expenditure input basis',
  'Non-capital purchases input basis',
  'Annual output VAT per books',
  'Annual input VAT per books',
  'Closing output VAT control balance',
  'Closing input VAT control balance',
];

const COMPARISONS = [
  ['revenueOrSalesComparison', 'Overall revenue or sales', 'VAT201 declared sales and non-supplies basis ↔ financial-statement revenue or sales'],
  ['standardRatedSalesComparison', 'Standard-rated sales', 'VAT201 ((Box 1 − Box 4) + (Box 1A − Box 4A)) ↔ financial-statement standard-rated sales'],
  ['outputVatComparison', 'Output VAT', 'Authoritative VAT201 Box 13 ↔ annual output VAT per books'],
  ['inputVatComparison', 'Input VAT', 'Authoritative VAT201 Box 19 ↔ annual input VAT per books'],
] as const;

const COVERAGE_ROWS = [
  'Expected periods', 'Imported periods', 'Missing periods', 'Duplicate periods', 'Unexpected in-year periods',
  'Excluded out-of-year periods', 'Periods with review items', 'Reconciled periods', 'Incomplete periods', 'Started but incomplete periods',
];
const COUNT_SECTIONS = new Set(['Context', 'Financial-year coverage', 'Preparation and notes']);
const COUNT_ROWS = new Set([...COVERAGE_ROWS, 'Financial year', 'Financial year-end month', 'Legacy V1 migration scope review']);

/** "In progress" reads as incomplete and "Unresolved" as review required; anything else as itself. */
export function annualStatusStyleText(status: string): string {
  return status === 'In progress' ? 'Incomplete' : status === 'Unresolved' ? 'Review required' : status;
}

type Cells = Partial<Record<number, ExcelJS.CellValue>>;

export function comparisonStatus(comparison: AnnualComparison): string {
  if (comparison.unexplained === null) return 'Incomplete';
  return exceedsTolerance(comparison.unexplained) ? 'Review required' : 'Reconciled';
}

export function writeAnnualSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'Annual Reconciliation', COLUMNS);
  const add = (section: string, cells: Cells, statusStyle?: string): ExcelJS.Row => {
    const values: ExcelJS.CellValue[] = [section];
    for (let c = 2; c <= COLUMNS.length; c += 1) values.push(cells[c] ?? null);
    const row = sheet.addRow(values);
    if (statusStyle !== undefined) applyStatusStyle(row.getCell(8), annualStatusStyleText(statusStyle));
    return row;
  };
  const result = computeAnnualReconciliation(client);
  const record = getAnnualReconciliation(client);
  const coverage = result.coverage;
  const codes = (list: readonly string[]) => (list.length === 0 ? null : list.join(', '));

  add('Context', { 2: 'Client', 7: textOrEmpty(client.clientName) });
  add('Context', { 2: 'VAT number', 7: textOrEmpty(client.vatNumber) });
  add('Context', { 2: 'Financial year', 3: amountCell(client.financialYear) });
  add('Context', { 2: 'Financial year-end month', 3: amountCell(client.financialYearEndMonth) });
  add('Context', { 2: 'Configured period type', 7: textOrEmpty(client.periodType) });

  add('Annual status', { 2: 'Working-paper status', 8: result.status, 9: result.statusReasons.length === 0 ? null : result.statusReasons.join('; ') }, result.status);
  for (const reason of result.statusReasons) add('Annual status', { 2: 'Status reason', 8: result.status, 9: reason });
  for (const step of result.remainingSteps) add('Annual status', { 2: 'Remaining step', 8: 'Open', 9: step });

  const coverageLists: Array<[number, readonly string[]]> = [
    [coverage.expectedPeriods, coverage.expectedPeriodCodes],
    [coverage.importedPeriods, coverage.importedPeriodCodes],
    [coverage.missingPeriodCodes.length, coverage.missingPeriodCodes],
    [coverage.duplicatePeriodCodes.length, coverage.duplicatePeriodCodes],
    [coverage.unexpectedPeriodCodes.length, coverage.unexpectedPeriodCodes],
    [coverage.excludedPeriodCodes.length, coverage.excludedPeriodCodes],
    [coverage.periodsWithReviewItems.length, coverage.periodsWithReviewItems],
    [coverage.reconciledPeriodCodes.length, coverage.reconciledPeriodCodes],
    [coverage.incompletePeriodCodes.length, coverage.incompletePeriodCodes],
    [coverage.startedIncompletePeriodCodes.length, coverage.startedIncompletePeriodCodes],
  ];
  coverageLists.forEach(([count, list], i) => add('Financial-year coverage', { 2: COVERAGE_ROWS[i]!, 3: count, 13: codes(list) }));
  add('Financial-year coverage', { 2: 'Custom scope', 8: yesNo(coverage.customScope) });

  for (const [key, label, provenance] of ANNUAL_TOTAL_ROWS) {
    const total = result.totals[key];
    add('Annual VAT201 totals', {
      2: label,
      3: total.value,
      7: provenance,
      8: total.source === 'direct' ? 'Direct' : 'Calculated',
      9: total.value === null ? 'Unavailable — source value missing' : null,
      13: codes(total.missingValuePeriodCodes),
    });
  }

  const inputs: Partial<FinancialStatementInputs> = record.financialStatementInputs ?? {};
  FINANCIAL_STATEMENT_INPUT_KEYS.forEach((key, i) =>
    add('Financial statements / books', { 2: INPUT_LABELS[i]!, 4: amountCell(inputs[key]), 7: 'User-entered annual comparator' }),
  );

  for (const [member, name, description] of COMPARISONS) {
    const comparison = result[member];
    const status = comparisonStatus(comparison);
    add(
      'Annual comparisons',
      { 2: name, 3: comparison.vat201Amount, 4: comparison.financialStatementAmount, 5: comparison.reconcilingItemsTotal, 6: comparison.unexplained, 7: description, 8: status },
      status,
    );
  }

  const items = record.reconcilingItems;
  for (const item of items) {
    const evidence = [item.evidenceReference, item.note].filter((t) => t !== '').join(' — ');
    add(
      'Annual reconciling items',
      {
        2: textOrEmpty(item?.description),
        3: amountCell(item?.amount),
        4: textOrEmpty(item?.category),
        5: textOrEmpty(item?.component),
        6: textOrEmpty(item?.side),
        7: textOrEmpty(item?.reason),
        8: item?.resolved === true ? 'Accepted' : 'Unresolved',
        9: evidence === '' ? null : evidence,
        10: textOrEmpty(item?.actionBy),
        11: timeCell(item?.createdAt),
        12: timeCell(item?.resolvedAt) ?? timeCell(item?.updatedAt),
        13: textOrEmpty(item?.id),
      },
      item?.resolved === true ? 'Complete' : 'Unresolved',
    );
  }
  if (items.length === 0) add('Annual reconciling items', { 2: '(none)' });

  add('Preparation and notes', { 2: 'Annual notes', 9: textOrEmpty(record.notes) });
  add('Preparation and notes', { 2: 'Period scope confirmed', 8: yesNo(record.periodScopeConfirmed), 9: textOrEmpty(record.periodScopeNote) });
  add('Preparation and notes', {
    2: 'Preparation complete',
    8: yesNo(record.preparationComplete),
    10: textOrEmpty(record.preparedBy),
    11: timeCell(record.preparedAt),
    12: timeCell(record.updatedAt),
  });
  const legacy = client.legacyMigrationEvidence;
  if (legacy) {
    add('Preparation and notes', {
      2: 'Legacy V1 migration scope review',
      3: legacy.quarantinedPeriods.length,
      7: 'Legacy V1 data had no financial-year configuration or PDF provenance',
      8: 'Review required',
      9: 'Amount is the count of quarantined legacy periods',
      11: timeCell(legacy.sourceUpdatedAt),
    });
  }

  for (const period of client.periods) {
    const evidence = period?.legacyMigrationEvidence;
    if (!evidence) continue;
    const where = `Current period ${textOf(period.periodCode)}`;
    const rows: Cells[] = [
      { 2: 'Original period label', 7: textOrEmpty(evidence.originalPeriodLabel), 8: 'Review required', 9: 'Legacy V1 manual entry — no PDF provenance' },
      { 2: 'Original period type', 7: textOrEmpty(evidence.originalPeriodType), 8: 'Review required' },
      { 2: 'Original period status', 7: textOrEmpty(evidence.originalStatus), 8: 'Review required' },
      { 2: 'Legacy books net (reference only)', 3: amountCell(period.books?.booksNetVat), 7: 'Preserved V1 reference value; excluded from annual VAT201 source totals', 8: 'Reference only' },
      { 2: 'Payments / refunds (reference only)', 3: amountCell(evidence.paymentsRefunds), 7: 'Preserved V1 reference value; no current annual calculation field', 8: 'Reference only' },
      { 2: 'Original explanation', 8: 'Review required', 9: textOrEmpty(evidence.explanation) },
      { 2: 'Original reviewer note', 8: 'Review required', 9: textOrEmpty(evidence.reviewerNote) },
    ];
    for (const cells of rows) add('Legacy V1 migration evidence', { ...cells, 13: where });
  }

  for (let c = 3; c <= 6; c += 1) formatColumn(sheet, c, FORMATS.amount);
  for (let r = 2; r <= sheet.rowCount; r += 1) {
    const row = sheet.getRow(r);
    if (COUNT_SECTIONS.has(String(row.getCell(1).value)) && COUNT_ROWS.has(String(row.getCell(2).value))) row.getCell(3).numFmt = FORMATS.count;
    if (row.getCell(8).value === 'Open') applyStatusStyle(row.getCell(8), 'In progress');
  }
  formatColumn(sheet, 11, FORMATS.dateTime);
  formatColumn(sheet, 12, FORMATS.dateTime);
  applyTableStyle(sheet, COLUMNS.length, [2, 7, 8, 9, 10, 13]);
}
