// Sheet 9, "SARS Account (VATSA)": every imported statement of account with its
// transactions, printed controls, checks and review events, and every year-end control
// evaluated again now. One column set serves every section; column 19 is styled by
// its words.
import type ExcelJS from 'exceljs';
import type { PrintedAmount, VatsaStatement, VatsaYearEndControl } from '../statement/types.ts';
import { evaluateYearEndControl, type YearEndControlResult } from '../statement/yearEnd.ts';
import type { VatClient } from '../store/records.ts';
import { centsToRand, codeToWords, dateCell, joinedDetails, textOrEmpty, timeCell } from './cells.ts';
import { FORMATS, addTableSheet, applyStatusKindStyle, applyTableStyle, formatColumn, type StatusKind } from './styles.ts';
import type { StoredMember } from '@tolvar/web/storedJson.ts';

const COLUMNS = [
  { header: 'Section', width: 28 },
  { header: 'Record ID', width: 42 },
  { header: 'Statement ID', width: 38 },
  { header: 'Active / source status', width: 25 },
  { header: 'Page', width: 10 },
  { header: 'Source row', width: 12 },
  { header: 'Date / time', width: 22 },
  { header: 'Tax period', width: 13 },
  { header: 'Type / control / action / check', width: 38 },
  { header: 'Stream', width: 12 },
  { header: 'Transaction value', width: 19 },
  { header: 'Tax', width: 19 },
  { header: 'Penalty', width: 19 },
  { header: 'Interest', width: 19 },
  { header: 'Account balance', width: 19 },
  { header: 'Expected', width: 19 },
  { header: 'Actual', width: 19 },
  { header: 'Residual', width: 19 },
  { header: 'Result / status', width: 27 },
  { header: 'Evidence / reason / detail', width: 78 },
  { header: 'Actor', width: 25 },
  { header: 'Source file', width: 34 },
  { header: 'Source SHA-256', width: 68 },
  { header: 'File size (bytes)', width: 18 },
  { header: 'Layout profile', width: 22 },
  { header: 'Extraction outcome', width: 20 },
  { header: 'Proposed type', width: 20 },
  { header: 'Confirmed type', width: 20 },
  { header: 'Raw description', width: 48 },
] as const;

export const VATSA_DISCLAIMERS = [
  'VATSA evidence does not replace VAT201.',
  'VATSA evidence does not prove an assessment is correct.',
  'VATSA evidence does not prove an assessment was accepted by the taxpayer.',
];

const AGEING_LABELS = [
  ['current', 'Current'],
  ['days30', '30 days'],
  ['days60', '60 days'],
  ['days90', '90 days'],
  ['days120Plus', '120+ days'],
  ['total', 'Total'],
] as const;

const YEAR_END_MEASURES: ReadonlyArray<[string, keyof YearEndControlResult]> = [
  ['VAT stream balance', 'vatStreamBalanceCents'],
  ['Diesel stream balance', 'dieselStreamBalanceCents'],
  ['SARS account balance at reporting date', 'sarsAccountBalanceAtReportingDateCents'],
  ['Included penalty movement', 'includedPenaltyMovementCents'],
  ['Included interest movement', 'includedInterestMovementCents'],
  ['Unallocated payments (separate control)', 'unallocatedPaymentsCents'],
  ['Books VAT control balance', 'booksVatControlBalanceCents'],
  ['Comparable books balance', 'comparableBooksBalanceCents'],
  ['Manual reconciling items total', 'manualReconcilingItemsTotalCents'],
  ['Adjusted SARS position', 'adjustedSarsPositionCents'],
  ['Unexplained difference', 'unexplainedDifferenceCents'],
  ['Final supported amount', 'finalSupportedAmountCents'],
];

/** Column 19's style by its words: review first, then neutral, then done; else none. */
export function statementResultKind(text: string): StatusKind | null {
  const lower = text.toLowerCase();
  if (['fail', 'manual', 'reject', 'review', 'superseded'].some((w) => lower.includes(w))) return 'review';
  if (['incomplete', 'not imported', 'missing'].some((w) => lower.includes(w))) return 'neutral';
  if (['pass', 'ready', 'accept', 'complete'].some((w) => lower.includes(w))) return 'done';
  return null;
}

type Cells = Partial<Record<number, ExcelJS.CellValue>>;

const words = (code: StoredMember) => (typeof code === 'string' && code !== '' ? codeToWords(code) : null);
const rand = (amount: PrintedAmount | null | undefined) => centsToRand(amount?.cents);

export function writeStatementSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'SARS Account (VATSA)', COLUMNS);
  const add = (section: string, cells: Cells) => {
    const values: ExcelJS.CellValue[] = [section];
    for (let c = 2; c <= COLUMNS.length; c += 1) values.push(cells[c] ?? null);
    sheet.addRow(values);
  };
  for (const text of VATSA_DISCLAIMERS) add('Disclaimer', { 19: 'Important limitation', 20: text });

  const evidence = client.sarsAccountEvidence;
  const statements = evidence?.statements;
  if (statements.length === 0) {
    add('Source history', { 4: 'Not imported', 9: 'VATSA evidence', 19: 'Incomplete', 20: 'No VATSA evidence has been imported for this client.' });
  }
  for (const statement of statements) writeStatement(add, statement);

  for (const control of evidence?.yearEndControls) {
    const statement = statements.find((s) => s.id === control.statementId);
    if (!statement) {
      add('Year-end control', {
        2: control.id,
        3: control.statementId,
        4: 'Missing source statement',
        7: dateCell(control.reportingDate),
        9: 'Control input',
        17: centsToRand(control.booksVatControlBalanceCents),
        19: 'Rejected',
        20: 'The referenced VATSA source statement is unavailable.',
        21: textOrEmpty(control.preparedBy),
      });
      continue;
    }
    writeYearEnd(add, statement, control, () => sheet.rowCount + 1);
  }

  for (let c = 11; c <= 18; c += 1) formatColumn(sheet, c, FORMATS.amount);
  for (const c of [5, 6, 24]) formatColumn(sheet, c, FORMATS.count);
  formatColumn(sheet, 7, FORMATS.dateTime);
  for (const c of [2, 3, 8, 22, 23, 25, 26, 27, 28, 29]) formatColumn(sheet, c, FORMATS.text);
  applyTableStyle(sheet, COLUMNS.length, [2, 3, 4, 9, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29]);
  for (let r = 2; r <= sheet.rowCount; r += 1) {
    const cell = sheet.getRow(r).getCell(19);
    const kind = typeof cell.value === 'string' ? statementResultKind(cell.value) : null;
    if (kind) applyStatusKindStyle(cell, kind);
  }
}

type Add = (section: string, cells: Cells) => void;

function statusOf(statement: VatsaStatement): string {
  return `${statement.active ? 'Active' : 'Historical'} / ${words(statement.reviewStatus) ?? ''}`;
}

function writeStatement(add: Add, statement: VatsaStatement): void {
  const source = statement.model.source;
  const status = statusOf(statement);
  const file = { 22: textOrEmpty(source.sourceFileName), 23: textOrEmpty(source.sourceSha256) };
  const base = { 3: statement.id, 4: status, ...file };
  add('Source history', {
    ...base,
    2: statement.id,
    7: timeCell(statement.importedAt),
    9: textOrEmpty(source.profileId),
    19: words(statement.validationOutcome),
    20: joinedDetails([
      `Issue date: ${source.issueDate}`,
      `Statement period: ${source.statementPeriodStart} to ${source.statementPeriodEnd}`,
      `Source VAT number: ${source.sourceVatNumber}`,
      `Transaction year: ${source.transactionYear}`,
      `Page count: ${source.pageCount}`,
      statement.rejectionReason,
      statement.supersessionReason,
      statement.supersededByStatementId ? `Superseded by: ${statement.supersededByStatementId}` : null,
    ]),
    21: textOrEmpty(statement.importedBy),
    24: source.sourceSizeBytes,
    25: textOrEmpty(source.profileId),
    26: textOrEmpty(statement.extractionOutcome),
  });

  const transactions = statement.model.transactions;
  for (const t of transactions) {
    const row = t.rawRow;
    const lastCorrection = t.corrections[t.corrections.length - 1];
    add('Transactions', {
      ...base,
      2: t.id,
      5: row.sourcePage,
      6: row.sourceRow,
      7: dateCell(row.parsedDate),
      8: textOrEmpty(t.confirmedTaxPeriod ?? t.proposedTaxPeriod),
      9: words(t.confirmedType ?? t.proposedType),
      10: words(t.confirmedStream ?? t.proposedStream),
      11: rand(row.transactionValue),
      12: rand(row.tax),
      13: rand(row.penalty),
      14: rand(row.interest),
      15: rand(row.accountBalance),
      19: words(t.classificationStatus),
      20: joinedDetails([
        row.rawDescription,
        row.rawReference ? `Reference: ${row.rawReference}` : null,
        ...t.classificationEvidence.map((e) => `${words(e.rule)}: ${e.detail}`),
        ...t.corrections.map((c) => `${words(c.field)} corrected from ${c.previousValue ?? 'blank'} to ${c.correctedValue}: ${c.reason}`),
      ]),
      21: lastCorrection ? textOrEmpty(lastCorrection.actionBy) : null,
      27: textOrEmpty(t.proposedType),
      28: textOrEmpty(t.confirmedType),
      29: textOrEmpty(row.rawDescription),
    });
  }

  for (const control of statement.model.controls) {
    if (control.sourceKind !== 'printed_row' && control.sourceKind !== 'printed_supplementary') continue;
    add('Printed controls', {
      ...base,
      2: control.id,
      5: control.sourcePage,
      6: control.sourceRow,
      7: dateCell(control.rawRow?.parsedDate),
      8: textOrEmpty(control.taxPeriod),
      9: words(control.controlType),
      10: words(control.stream),
      11: rand(control.transactionValue),
      12: rand(control.tax),
      13: rand(control.penalty),
      14: rand(control.interest),
      15: rand(control.accountBalance),
      19: words(control.sourceKind),
      20: joinedDetails([control.rawRow?.rawDescription, control.rawRow?.rawReference ? `Reference: ${control.rawRow.rawReference}` : null]),
    });
    if (!control.ageingBuckets) continue;
    for (const [key, label] of AGEING_LABELS) {
      add('Control ageing buckets', {
        ...base,
        2: `${control.id}:${label}`,
        5: control.sourcePage,
        6: control.sourceRow,
        8: textOrEmpty(control.taxPeriod),
        9: label,
        10: words(control.stream),
        17: rand(control.ageingBuckets[key]),
        19: words(control.sourceKind),
        20: 'Printed VATSA ageing evidence.',
      });
    }
  }

  for (const check of statement.validation.checks) {
    add('Validation checks', {
      ...base,
      2: check.id,
      5: check.sourcePage,
      6: check.sourceRow,
      8: textOrEmpty(check.taxPeriod),
      9: words(check.code),
      10: words(check.stream),
      16: centsToRand(check.expectedCents),
      17: centsToRand(check.actualCents),
      18: centsToRand(check.residualCents),
      19: words(check.result),
      20: joinedDetails([
        check.message,
        check.field ? `Field: ${check.field}` : null,
        check.evidenceIds.length > 0 ? `Evidence IDs: ${check.evidenceIds.join(', ')}` : null,
      ]),
    });
  }

  for (const event of statement.reviewEvents) {
    const t = transactions.find((candidate) => candidate.id === event.transactionId);
    add('Review events', {
      ...base,
      2: event.id,
      5: t ? t.rawRow.sourcePage : null,
      6: t ? t.rawRow.sourceRow : null,
      7: timeCell(event.actionAt),
      8: t ? textOrEmpty(t.confirmedTaxPeriod ?? t.proposedTaxPeriod) : null,
      9: textOrEmpty(event.action),
      10: t ? words(t.confirmedStream ?? t.proposedStream ?? 'account') : null,
      19: 'Audit event',
      20: textOrEmpty(event.reason),
      21: textOrEmpty(event.actionBy),
    });
  }
}

function writeYearEnd(add: Add, statement: VatsaStatement, control: VatsaYearEndControl, nextRow: () => number): void {
  const result = evaluateYearEndControl(statement, control);
  const source = statement.model.source;
  const base = { 3: statement.id, 4: statusOf(statement), 22: textOrEmpty(source.sourceFileName), 23: textOrEmpty(source.sourceSha256) };
  const resultStatus = words(result.status);
  const preparedBy = textOrEmpty(result.preparedBy);
  add('Year-end control', {
    ...base,
    2: control.id,
    7: dateCell(control.reportingDate),
    9: 'Control input',
    17: centsToRand(control.booksVatControlBalanceCents),
    19: resultStatus,
    20: joinedDetails([
      control.booksBalanceSignConvention ? `Books sign basis: ${words(control.booksBalanceSignConvention)}` : null,
      control.accountingPresentation ? `Accounting presentation: ${words(control.accountingPresentation)}` : null,
    ]),
    21: textOrEmpty(control.preparedBy),
  });
  for (const [measure, member] of YEAR_END_MEASURES) {
    const detail =
      measure === 'Final supported amount'
        ? result.accountingPresentationLabel
        : measure === 'SARS account balance at reporting date' && result.rawSarsSign
          ? `Raw SARS sign: ${result.rawSarsSign}`
          : null;
    add('Year-end output', {
      ...base,
      2: `${control.id}:${measure}`,
      7: dateCell(result.reportingDate),
      9: measure,
      17: centsToRand(result[member]),
      19: resultStatus,
      20: detail,
      21: preparedBy,
    });
  }
  add('Year-end output', {
    ...base,
    2: `${control.id}:automatic-posting`,
    7: dateCell(result.reportingDate),
    9: 'Automatic posting',
    19: 'Disabled',
    20: 'VATSA evidence and the year-end control never create an automatic posting.',
    21: preparedBy,
  });
  for (const row of result.cutoffRows) {
    add('Year-end cutoff', {
      ...base,
      2: `${control.id}:${row.transactionId}`,
      7: dateCell(row.processingDate),
      8: textOrEmpty(row.taxPeriod),
      9: 'Processing-date cutoff',
      10: words(row.stream),
      11: centsToRand(row.movementCents),
      13: centsToRand(row.penaltyCents),
      14: centsToRand(row.interestCents),
      19: words(row.inclusion),
      20: 'Year-end inclusion is based on the SARS processing date.',
    });
  }
  for (const item of result.reconcilingItems) {
    add('Year-end reconciling items', {
      ...base,
      2: textOrEmpty(item.id),
      7: timeCell(item.createdAt),
      9: 'Manual signed item',
      11: centsToRand(item.amountCents),
      19: 'User-entered evidence',
      20: joinedDetails([item.description, item.reason, item.evidenceReference]),
      21: textOrEmpty(item.actionBy),
    });
  }
  for (const reason of result.reviewReasons) {
    add('Year-end review reasons', {
      ...base,
      2: `${control.id}:review:${nextRow()}`,
      7: dateCell(result.reportingDate),
      9: 'Review reason',
      19: 'Review required',
      20: reason,
      21: preparedBy,
    });
  }
  for (const reason of result.rejectionReasons) {
    add('Year-end rejection reasons', {
      ...base,
      2: `${control.id}:rejection:${nextRow()}`,
      7: dateCell(result.reportingDate),
      9: 'Rejection reason',
      19: 'Rejected',
      20: reason,
      21: preparedBy,
    });
  }
}
