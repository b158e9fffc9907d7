// The export's sheets as rows of values, from the workbook and its compiled output.
// Amounts are numbers rounded to cents; rates, labels and dates are text; every text
// a spreadsheet would read as a formula gets an apostrophe in front.
import { escapeSheetRows, roundMoney, textOf, toAmount } from '../../engine/amounts.ts';
import type { CompiledOutput } from '../../engine/compile.ts';
import { TAX_ONLY_RECON_LABELS } from '../../engine/reconciliation.ts';
import type { TaxWorkbook } from '../../engine/workbook.ts';
import { plainNumber } from '../../engine/amounts.ts';
import { priorYearBalanceDisagrees, priorYearVarianceOf } from '../reviewWarnings.ts';

export type Cell = string | number;
export type Row = Cell[];
export interface ExportSheet {
  name: string;
  rows: Row[];
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const EXCEEDS = 0.005;

const money = (value: unknown) => roundMoney(toAmount(value));
const text = (value: unknown) => (value === undefined || value === null ? '' : textOf(value));
const percent = (rate: number) => `${plainNumber(rate)}%`;
const twoDecimals = (value: number) => roundMoney(value).toFixed(2);

/** "31 Mar 2026" for "2026-03-31"; any other text as it stands. */
export function exportDate(value: unknown): string {
  const raw = text(value);
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(raw.trim());
  if (!match) return raw;
  const month = Number(match[2]);
  return month >= 1 && month <= 12 ? `${match[3]} ${MONTHS[month - 1]} ${match[1]}` : raw;
}

// Lines of a block and their total: the total is the sum of the lines as written (each
// rounded to cents), so the sheet adds up as it stands.
function block(lines: ReadonlyArray<readonly [string, number]>, totalLabel: string): Row[] {
  const rows: Row[] = lines.map(([label, value]) => [label, money(value)]);
  let cents = 0;
  for (const row of rows) cents += Math.round((row[1] as number) * 100);
  rows.push([totalLabel, cents / 100]);
  return rows;
}

const shown = (value: number) => Math.abs(value) > EXCEEDS;

function summarySheet(workbook: TaxWorkbook, output: CompiledOutput): Row[] {
  const current = output.currentTax;
  const balance = current.taxBalance;
  const rate = current.rate;
  const underProvision = balance.priorYearUnderProvision ?? 0;
  const farming = current.capitalDevelopment.farmingLimit.adjustmentTotal;
  const donations = current.section18A?.adjustment ?? 0;
  const incomeLines: Array<[string, number]> = [
    ['Net profit before tax', current.accountingProfit],
    ['Total permanent differences', current.permanentTotal],
    ['Total temporary differences', current.temporaryTotal],
  ];
  if (shown(current.cgt.adjustmentTotal)) incomeLines.push(['Capital gains adjustment', current.cgt.adjustmentTotal]);
  if (shown(farming)) incomeLines.push(['Farming development deduction (First Schedule paragraph 12)', farming]);
  if (donations > EXCEEDS) incomeLines.push(['Section 18A donations over the limit (added back)', donations]);
  else if (donations < -EXCEEDS) incomeLines.push(['Section 18A donations brought forward (deducted)', donations]);
  const income = block(incomeLines, 'Taxable income before assessed loss');
  const afterLossLines: Array<[string, number]> = [
    ['Taxable income before assessed loss', income.at(-1)![1] as number],
    ['Assessed loss utilised', -current.assessedLossUtilised],
  ];
  if (shown(current.currentYearAssessedLoss)) afterLossLines.push(['Assessed loss for the year (carried forward)', current.currentYearAssessedLoss]);
  const afterLoss = block(afterLossLines, 'Taxable income');
  const expenseLines: Array<[string, number]> = [[`Current tax at ${percent(rate)}`, current.currentTax]];
  if (shown(underProvision)) expenseLines.push(['Prior year under/(over) provision', underProvision]);
  const expense = block(expenseLines, 'Total current tax expense');
  const balanceLines: Array<[string, number]> = [['Total current tax expense', expense.at(-1)![1] as number]];
  if (shown(balance.openingTaxBalance)) balanceLines.push(['Opening tax payable / (refundable)', balance.openingTaxBalance]);
  if (shown(balance.interest)) balanceLines.push(['Interest', balance.interest]);
  if (shown(balance.priorYearBalance)) balanceLines.push(['Prior year balance', balance.priorYearBalance]);
  if (shown(balance.priorYearRefundOrPayment)) balanceLines.push(['Paid to / (received from) SARS for prior years', -balance.priorYearRefundOrPayment]);
  balanceLines.push(['Provisional tax paid (first and second)', -(balance.provisional1 + balance.provisional2)]);
  if (shown(balance.withholdingTax)) balanceLines.push(['Withholding tax paid', -balance.withholdingTax]);
  const totals = output.deferredTax.totals;
  const rows: Row[] = [
    ['Company', text(workbook.companyName)],
    ['Responsible person', text(workbook.responsiblePerson)],
    ['Financial year end', exportDate(workbook.financialYearEnd)],
    ['Tax rate', percent(rate)],
    [],
    ...income,
    ...afterLoss.slice(1),
    [],
    ...expense,
    ...block(balanceLines, 'Tax payable / (refundable)').slice(1),
    [],
    ...block(
      [
        ['Opening deferred tax', totals.openingDeferredTax],
        ['Deferred tax (charge) / credit to profit or loss', -totals.plMovement],
        ...(shown(totals.ociMovement) ? [['Deferred tax (charge) / credit to other comprehensive income', -totals.ociMovement] as [string, number]] : []),
      ],
      'Closing deferred tax',
    ),
  ];
  return rows;
}

function differenceSheet(rows: CompiledOutput['currentTax']['permanentDifferences']): Row[] {
  return [
    ['Description', 'Act Reference', 'Treatment', 'Amount (R)', 'Notes'],
    ...rows.map((row) => [
      text(row.description),
      text(row.actReference),
      text(row.treatment),
      money(row.calculatedAmount !== undefined && row.calculatedAmount !== null ? row.calculatedAmount : row.amount),
      text(row.notes),
    ]),
  ];
}

function deferredScheduleSheet(output: CompiledOutput): Row[] {
  const items = output.deferredTax.items;
  const wide = items.some((item) => item.measurement !== undefined || item.explanation !== undefined || item.needsClassification);
  const header = ['Description', 'Opening Balance (R)', 'Movement (R)', 'Closing Balance (R)', 'Position'];
  const rows: Row[] = [
    wide ? [...header, 'Item kind', 'Classification status', 'CA open (R)', 'CA close (R)', 'TB open (R)', 'TB close (R)', 'TD close (R)', 'Explanation'] : header,
  ];
  for (const item of items) {
    const position = item.openingPosition !== undefined && item.openingPosition !== item.position ? `${item.openingPosition} → ${item.position}` : item.position;
    const row: Row = [text(item.description), money(item.openingBalance), money(item.movement), money(item.closingBalance), text(position)];
    if (wide) {
      const m = item.measurement as Record<string, unknown> | undefined;
      const measured = (name: string) => (m ? money(m[name]) : '');
      row.push(
        m ? text(m.itemKind) : '',
        m ? text(m.classificationStatus) : item.needsClassification ? 'needs_classification' : '',
        measured('openingCarryingAmount'),
        measured('closingCarryingAmount'),
        measured('openingTaxBase'),
        measured('closingTaxBase'),
        measured('closingTemporaryDifference'),
        text(item.explanation ?? m?.explanation),
      );
    }
    rows.push(row);
  }
  return rows;
}

function reconciliationSheet(output: CompiledOutput): Row[] {
  const recon = output.reconciliation;
  const rate = output.currentTax.rate;
  const rows: Row[] = [
    ['Description', 'Full amount (R)', 'Tax effect (R)'],
    ['Accounting profit/(loss) before tax', money(recon.accountingProfit), money(recon.expectedTax)],
  ];
  let cents = Math.round(money(recon.expectedTax) * 100);
  for (const item of recon.reconItems) {
    if (Math.abs(item.amount) <= EXCEEDS) continue;
    // Lines that are tax amounts themselves have no amount before tax.
    const full = TAX_ONLY_RECON_LABELS.has(item.label) || rate === 0 ? '' : money(item.amount / (rate / 100));
    rows.push([text(item.label), full, money(item.amount)]);
    cents += Math.round(money(item.amount) * 100);
  }
  const actual = money(recon.actualTaxExpense);
  rows.push(
    ['Tax expense per reconciliation', '', cents / 100],
    ['Total tax expense per workbook', '', actual],
    ['Difference', '', (Math.round(actual * 100) - cents) / 100],
  );
  return rows;
}

function journalsSheet(output: CompiledOutput): Row[] {
  const rows: Row[] = [['Title', 'Period', 'Account', 'Debit (R)', 'Credit (R)', 'Narration']];
  for (const journal of output.journals) {
    for (const line of journal.lines) rows.push([journal.title, exportDate(journal.periodLabel), line.account, money(line.debit), money(line.credit), line.narration]);
  }
  if (rows.length === 1) rows.push(['No tax journals for the current computation.']);
  return rows;
}

function disclosuresSheet(output: CompiledOutput): Row[] {
  const rows: Row[] = [['Title', 'Paragraphs', 'Label', 'Amount (R)']];
  for (const note of output.disclosure.notes) {
    rows.push([note.title, note.paragraphs.join('\n'), '', '']);
    for (const row of note.rows) rows.push(['', '', row.label, money(row.amount)]);
  }
  if (output.disclosure.notes.length === 0) rows.push(['No disclosure notes for the current computation.']);
  return rows;
}

function cgtSheet(output: CompiledOutput): Row[] {
  const cgt = output.currentTax.cgt;
  const rate = output.currentTax.rate;
  const rows: Row[] = [['Description', 'Amount (R)']];
  const any =
    [cgt.accountingProfitOnDisposal, cgt.accountingLossOnDisposal, cgt.netCapitalGain, cgt.netCapitalLoss].some((v) => Math.abs(v) > EXCEEDS) ||
    cgt.generatedLines.length > 0;
  if (!any) return [...rows, ['No capital gains tax items.']];
  rows.push(
    ['Accounting profit on disposal (reversed)', money(cgt.accountingProfitOnDisposal)],
    ['Accounting loss on disposal (reversed)', money(cgt.accountingLossOnDisposal)],
    ['Net capital gain', money(cgt.netCapitalGain)],
    ['Net capital loss', money(cgt.netCapitalLoss)],
    ['Inclusion rate', percent(cgt.inclusionRate)],
    ['Taxable capital gain included in income', money(cgt.taxableCapitalGain)],
    ['Net CGT adjustment to taxable income', money(cgt.adjustmentTotal)],
    ['Assessed capital loss carried forward', money(cgt.assessedCapitalLossCarriedForward)],
    [`Company tax effect (at ${percent(rate)})`, money((cgt.taxableCapitalGain * rate) / 100)],
  );
  return rows;
}

function farmingSheet(output: CompiledOutput): Row[] {
  const f = output.currentTax.capitalDevelopment.farmingLimit;
  const rows: Row[] = [['Description', 'Amount (R)']];
  const inputs = [
    f.farmingIncome,
    f.farmingOperatingExpenses,
    f.otherFarmingDeductionsBeforeLimitedCapitalDevelopment,
    f.unlimitedCapitalDevelopmentDeductions,
    f.currentYearLimitedCapitalDevelopmentIncurred,
    f.broughtForwardQualifyingBalance,
  ];
  if (!inputs.some((v) => Math.abs(v) > EXCEEDS)) return [...rows, ['No farming capital development items.']];
  rows.push(
    ['Farming income/revenue', money(f.farmingIncome)],
    ['Farming operating expenses', money(f.farmingOperatingExpenses)],
    ['Other farming deductions before limited capital development', money(f.otherFarmingDeductionsBeforeLimitedCapitalDevelopment)],
    ['Unlimited capital development deductions', money(f.unlimitedCapitalDevelopmentDeductions)],
    ['Farming taxable income before limited capital development', money(f.farmingTaxableIncomeBeforeLimitedCapitalDevelopment)],
    ['Current year limited capital development incurred', money(f.currentYearLimitedCapitalDevelopmentIncurred)],
    ['Brought forward qualifying balance', money(f.broughtForwardQualifyingBalance)],
    ['Limited capital development available', money(f.availableLimitedCapitalDevelopment)],
    ['Allowed deduction (First Schedule paragraph 12)', money(f.allowedLimitedCapitalDevelopmentDeduction)],
    ['Qualifying balance carried forward', money(f.capitalDevelopmentQualifyingBalanceCarriedForward)],
    ['Deduction applied to taxable income', money(f.adjustmentTotal)],
  );
  return rows;
}

function assessedLossSheet(output: CompiledOutput): Row[] {
  const dta = output.currentTax.assessedLossDeferredTax as unknown as Record<string, unknown>;
  return [
    ['Field', 'Value'],
    ['Recognition option', text(dta.recognitionOption)],
    ['Recognised DTA (R)', money(dta.recognisedDta)],
    ['Unrecognised DTA (R)', money(dta.unrecognisedDta)],
    ['Reconciliation effect of unrecognised DTA (R)', money(dta.reconEffectOfUnrecognisedDta)],
    ['Preparer note', text(dta.preparerNote)],
  ];
}

function priorYearSheet(workbook: TaxWorkbook): Row[] {
  const reviewRows = workbook.deferredTax.priorYearReview;
  const rows: Row[] = [['Item', 'Prior per DT Schedule (R)', 'Prior per FS/TB (R)', 'Source', 'Variance (R)', 'Status']];
  for (const row of reviewRows) {
    rows.push([
      text(row.item),
      money(row.priorPerSchedule),
      money(row.priorPerFS),
      text(row.source),
      money(priorYearVarianceOf(row)),
      priorYearBalanceDisagrees(row) ? 'Investigate' : 'Agreed',
    ]);
  }
  if (reviewRows.length === 0) rows.push(['No prior-year review items.']);
  return rows;
}

function warningRows(workbook: TaxWorkbook, output: CompiledOutput): Row[] {
  const current = output.currentTax;
  const rows: Row[] = [];
  for (const row of current.permanentDifferences) if (row.warning) rows.push(['Permanent Differences', text(row.description), row.warning]);
  for (const row of current.temporaryDifferences) if (row.warning) rows.push(['Temporary Differences', text(row.description), row.warning]);
  for (const warning of current.cgt.warnings) rows.push(['CGT', 'Capital gains tax', warning]);
  for (const line of current.capitalDevelopment.farmingLimit.generatedLines as unknown as Record<string, unknown>[]) {
    if (line.warning) rows.push(['Farming', text(line.description), text(line.warning)]);
  }
  for (const link of output.deferredTax.linkReview) {
    if (link.status !== 'review') continue;
    rows.push([
      'Deferred Tax Schedule',
      link.dtDescription,
      `Linked deferred tax movement (${twoDecimals(link.actualMovement)}) does not agree to the temporary difference (expected ${twoDecimals(link.expectedMovement)}).`,
    ]);
  }
  for (const item of output.deferredTax.items) {
    if (item.incompleteInputs) {
      rows.push([
        'Deferred Tax Schedule',
        text(item.description),
        'Incomplete measured inputs — enter both closing carrying amount and closing tax base before measurement can compute. Blank values are not treated as zero.',
      ]);
    }
  }
  for (const item of output.deferredTax.items) {
    if (item.needsClassification && !item.incompleteInputs) {
      rows.push(['Deferred Tax Schedule', text(item.description), 'Needs item kind (asset or liability) before IAS 12 measurement can compute.']);
    }
  }
  for (const row of workbook.deferredTax.priorYearReview) {
    if (!priorYearBalanceDisagrees(row)) continue;
    rows.push([
      'Prior Year DT Review',
      text(row.item),
      `Prior-year balance per DT schedule does not agree to FS/TB — variance of ${twoDecimals(priorYearVarianceOf(row))} to investigate.`,
    ]);
  }
  if (output.reconciliation.temporaryConsistencyWarning) {
    rows.push(['Tax Reconciliation', 'Temporary difference consistency', output.reconciliation.temporaryConsistencyWarning]);
  }
  for (const note of current.assessedLossDeferredTax.reviewNotes ?? []) rows.push(['Assessed-loss DTA', 'Recognition review', note]);
  return rows;
}

export function buildExportModel(workbook: TaxWorkbook, output: CompiledOutput): ExportSheet[] {
  const sheets: ExportSheet[] = [
    { name: 'Summary', rows: summarySheet(workbook, output) },
    { name: 'Permanent Differences', rows: differenceSheet(output.currentTax.permanentDifferences) },
    { name: 'Temporary Differences', rows: differenceSheet(output.currentTax.temporaryDifferences) },
    { name: 'Deferred Tax Schedule', rows: deferredScheduleSheet(output) },
    { name: 'Tax Reconciliation', rows: reconciliationSheet(output) },
    { name: 'Tax Journals', rows: journalsSheet(output) },
    { name: 'Disclosures', rows: disclosuresSheet(output) },
    { name: 'CGT', rows: cgtSheet(output) },
    { name: 'Farming', rows: farmingSheet(output) },
    { name: 'Assessed-loss DTA Review', rows: assessedLossSheet(output) },
    { name: 'Prior Year DT Review', rows: priorYearSheet(workbook) },
  ];
  const warnings = warningRows(workbook, output);
  if (warnings.length > 0) sheets.push({ name: 'Warnings', rows: [['Sheet', 'Description', 'Detail'], ...warnings] });
  return sheets.map((sheet) => ({ name: sheet.name, rows: escapeSheetRows(sheet.rows) as Row[] }));
}

/** "{company}_TaxWorkbook_{year}.xlsx", or "TaxWorkbook_Export.xlsx" without a company name. */
export function exportFileName(workbook: TaxWorkbook): string {
  const company = text(workbook.companyName).trim();
  if (company === '') return 'TaxWorkbook_Export.xlsx';
  const fye = text(workbook.financialYearEnd).trim();
  const year = /^\d{4}/.test(fye) ? fye.slice(0, 4) : 'Export';
  return `${company}_TaxWorkbook_${year}.xlsx`;
}
