// The year-end control: the statement's account balance rebuilt as it stood on the
// financial reporting date (each period group's opening balance plus the movements
// processed by then), set against the books' VAT control balance with the preparer's
// sign basis, manual items and presentation. Every problem is a sentence; it never throws.
import { addCents, subtractCents, sumCents } from './cents.ts';
import { membersOf, openingBalance, orderedTransactions, validateVatsaModel } from './checks.ts';
import { isIsoDate } from './printed.ts';
import type {
  AccountingPresentation,
  SignConvention,
  VatsaStatement,
  VatsaYearEndControl,
  YearEndReconcilingItem,
} from './types.ts';

export type CutoffInclusion =
  | 'included_at_reporting_date'
  | 'excluded_post_year_end'
  | 'excluded_post_year_end_pre_year_end'
  | 'invalid_processing_date';

export interface CutoffRow {
  transactionId: string;
  processingDate: string | null;
  taxPeriod: string | null;
  stream: 'vat' | 'diesel';
  movementCents: number | null;
  penaltyCents: number | null;
  interestCents: number | null;
  inclusion: CutoffInclusion;
}

export interface YearEndControlResult {
  schemaVersion: 1;
  controlId: string;
  statementId: string;
  reportingDate: string;
  statementIssueDate: string;
  statementPeriodStart: string;
  statementPeriodEnd: string;
  status: 'complete' | 'review_required' | 'rejected';
  cutoffRows: CutoffRow[];
  postYearEndPreYearEndTransactions: CutoffRow[];
  invalidProcessingDateTransactionIds: string[];
  sarsAccountBalanceAtReportingDateCents: number | null;
  vatStreamBalanceCents: number | null;
  dieselStreamBalanceCents: number | null;
  includedPenaltyMovementCents: number | null;
  includedInterestMovementCents: number | null;
  unallocatedPaymentsCents: number | null;
  booksVatControlBalanceCents: number | null;
  booksBalanceSignConvention: SignConvention | null;
  comparableBooksBalanceCents: number | null;
  reconcilingItems: YearEndReconcilingItem[];
  manualReconcilingItemsTotalCents: number | null;
  adjustedSarsPositionCents: number | null;
  unexplainedDifferenceCents: number | null;
  rawSarsSign: 'negative' | 'positive' | 'zero' | null;
  accountingPresentation: AccountingPresentation | null;
  accountingPresentationLabel: string | null;
  finalSupportedAmountCents: number | null;
  preparedBy: string;
  preparedAt: string | null;
  reviewReasons: string[];
  rejectionReasons: string[];
  automaticPostingAllowed: false;
}

export const PRESENTATION_LABELS: Record<AccountingPresentation, string> = {
  asset_receivable: 'VAT asset / receivable',
  liability_payable: 'VAT liability / payable',
};

export const YEAR_END_SENTENCES = {
  wrongStatement: 'The year-end control does not identify its source statement.',
  notCovered: 'The source statement does not cover the financial reporting date.',
  invalidDate: 'The financial reporting date is invalid.',
  sourceInvalid: 'The VATSA source no longer passes evidence validation.',
  notAccepted: 'A named preparer must accept the VATSA evidence set first.',
  emptyGroup: 'A VAT or Diesel control group has no movement evidence.',
  invalidProcessing: 'Every SARS movement needs a safe transaction or processing date for year-end use.',
  membership: 'Every SARS movement must belong to exactly one controlled VAT or Diesel stream.',
  unsafeArithmetic: 'The reporting-date SARS arithmetic is incomplete or unsafe.',
  unsafeItem: 'A manual year-end reconciling item has an unsafe amount.',
  itemEvidence: 'Every manual year-end reconciling item needs who, when, why and source evidence.',
  unsafeBooks: 'The books VAT control balance has an unsafe amount.',
  noBooks: 'Enter the books VAT control balance at year-end.',
  noSignBasis: 'Confirm the books-to-SARS sign basis.',
  unexplained: 'The books-to-SARS year-end difference remains unexplained.',
  noPresentation: 'Confirm the accounting presentation as asset or liability.',
  noPreparer: 'Named preparer evidence and preparation time are required.',
} as const;

export const isTimestamp = (value: unknown): value is string =>
  typeof value === 'string' && value.trim() !== '' && !Number.isNaN(Date.parse(value));

/** The last day of a CCYYMM tax period, or null. */
export function taxPeriodEndDate(period: unknown): string | null {
  if (typeof period !== 'string' || !/^\d{6}$/.test(period)) return null;
  const year = Number(period.slice(0, 4));
  const month = Number(period.slice(4, 6));
  if (month < 1 || month > 12) return null;
  const date = new Date(0);
  date.setUTCFullYear(year, month, 0);
  return `${period.slice(0, 4)}-${period.slice(4, 6)}-${String(date.getUTCDate()).padStart(2, '0')}`;
}

/** The last day of the client's financial year-end month. */
export function defaultReportingDate(client: { financialYear: number; financialYearEndMonth: number }): string {
  const month = String(client.financialYearEndMonth).padStart(2, '0');
  return taxPeriodEndDate(`${String(client.financialYear).padStart(4, '0')}${month}`) ?? '';
}

export function createDefaultYearEndControl(
  client: { financialYear: number; financialYearEndMonth: number },
  statementId: string,
): VatsaYearEndControl {
  return {
    schemaVersion: 1,
    id: `vatsa-year-end-${statementId}`,
    statementId,
    reportingDate: defaultReportingDate(client),
    booksVatControlBalanceCents: null,
    booksBalanceSignConvention: null,
    reconcilingItems: [],
    accountingPresentation: null,
    preparedBy: '',
    preparedAt: null,
  };
}

const blank = (value: unknown) => typeof value !== 'string' || value.trim() === '';

export function evaluateYearEndControl(
  statement: Pick<VatsaStatement, 'id' | 'reviewStatus' | 'model'>,
  control: VatsaYearEndControl,
): YearEndControlResult {
  const rejections: string[] = [];
  const reviews: string[] = [];
  const model = statement.model;
  const source = model.source;
  const reportingDate = control.reportingDate;
  const dateValid = isIsoDate(reportingDate);

  if (control.statementId !== statement.id) rejections.push(YEAR_END_SENTENCES.wrongStatement);
  if (dateValid) {
    if (reportingDate < source.statementPeriodStart || reportingDate > source.statementPeriodEnd) rejections.push(YEAR_END_SENTENCES.notCovered);
  } else {
    rejections.push(YEAR_END_SENTENCES.invalidDate);
  }
  if (validateVatsaModel(model).outcome === 'rejected') rejections.push(YEAR_END_SENTENCES.sourceInvalid);
  if (statement.reviewStatus !== 'accepted') reviews.push(YEAR_END_SENTENCES.notAccepted);

  const transactions = orderedTransactions(model);
  const memberships = new Map<string, number>();
  const cutoffRows: CutoffRow[] = [];
  const vatBalances: Array<number | null> = [];
  const dieselBalances: Array<number | null> = [];
  const included: CutoffRow[] = [];
  for (const periodControl of model.controls) {
    if (periodControl.controlType !== 'vat_balance' && periodControl.controlType !== 'diesel_balance') continue;
    const stream = periodControl.controlType === 'vat_balance' ? 'vat' : 'diesel';
    const balances = stream === 'vat' ? vatBalances : dieselBalances;
    const members = membersOf(transactions, periodControl.id);
    for (const member of members) memberships.set(member.id, (memberships.get(member.id) ?? 0) + 1);
    if (members.length === 0) {
      rejections.push(YEAR_END_SENTENCES.emptyGroup);
      balances.push(null);
      continue;
    }
    const movements: Array<number | null> = [];
    for (const member of members) {
      const processingDate = member.rawRow.parsedDate;
      const taxPeriod = member.confirmedTaxPeriod ?? member.proposedTaxPeriod;
      const periodEnd = taxPeriodEndDate(taxPeriod);
      let inclusion: CutoffInclusion;
      if (!isIsoDate(processingDate)) inclusion = 'invalid_processing_date';
      else if (dateValid && processingDate <= reportingDate) inclusion = 'included_at_reporting_date';
      else if (dateValid && periodEnd !== null && periodEnd <= reportingDate) inclusion = 'excluded_post_year_end_pre_year_end';
      else inclusion = 'excluded_post_year_end';
      const row: CutoffRow = {
        transactionId: member.id,
        processingDate,
        taxPeriod,
        stream,
        movementCents: member.rawRow.transactionValue.cents,
        penaltyCents: member.rawRow.penalty.cents,
        interestCents: member.rawRow.interest.cents,
        inclusion,
      };
      cutoffRows.push(row);
      if (inclusion === 'included_at_reporting_date') {
        included.push(row);
        movements.push(row.movementCents);
      }
    }
    balances.push(addCents(openingBalance(members), sumCents(movements)));
  }
  if (cutoffRows.some((row) => row.inclusion === 'invalid_processing_date')) rejections.push(YEAR_END_SENTENCES.invalidProcessing);
  if (model.transactions.some((t) => memberships.get(t.id) !== 1)) rejections.push(YEAR_END_SENTENCES.membership);

  const vatStreamBalanceCents = sumCents(vatBalances);
  const dieselStreamBalanceCents = sumCents(dieselBalances);
  const sarsBalance = addCents(vatStreamBalanceCents, dieselStreamBalanceCents);
  const includedPenaltyMovementCents = sumCents(included.map((row) => row.penaltyCents));
  const includedInterestMovementCents = sumCents(included.map((row) => row.interestCents));
  if ([vatStreamBalanceCents, dieselStreamBalanceCents, sarsBalance, includedPenaltyMovementCents, includedInterestMovementCents].includes(null)) {
    rejections.push(YEAR_END_SENTENCES.unsafeArithmetic);
  }

  const items = Array.isArray(control.reconcilingItems) ? control.reconcilingItems : [];
  for (const item of items) {
    if (!Number.isSafeInteger(item.amountCents)) rejections.push(YEAR_END_SENTENCES.unsafeItem);
    if ([item.id, item.description, item.reason, item.evidenceReference, item.actionBy].some(blank) || !isTimestamp(item.createdAt)) {
      reviews.push(YEAR_END_SENTENCES.itemEvidence);
    }
  }
  const itemsTotal = sumCents(items.map((item) => item.amountCents));
  const adjusted = addCents(sarsBalance, itemsTotal);

  const books = control.booksVatControlBalanceCents;
  const booksSafe = Number.isSafeInteger(books);
  if (books !== null && books !== undefined && !booksSafe) rejections.push(YEAR_END_SENTENCES.unsafeBooks);
  if (books === null || books === undefined) reviews.push(YEAR_END_SENTENCES.noBooks);
  const convention = control.booksBalanceSignConvention ?? null;
  if (convention === null) reviews.push(YEAR_END_SENTENCES.noSignBasis);
  const comparable =
    booksSafe && convention === 'same_as_sars_raw' ? books : booksSafe && convention === 'inverse_of_sars_raw' ? subtractCents(0, books) : null;
  const unexplained = subtractCents(comparable, adjusted);
  if (unexplained !== null && unexplained !== 0) reviews.push(YEAR_END_SENTENCES.unexplained);
  const presentation = control.accountingPresentation ?? null;
  if (presentation === null) reviews.push(YEAR_END_SENTENCES.noPresentation);
  if (blank(control.preparedBy) || !isTimestamp(control.preparedAt)) reviews.push(YEAR_END_SENTENCES.noPreparer);

  const status = rejections.length > 0 ? 'rejected' : reviews.length > 0 ? 'review_required' : 'complete';
  const unallocated = model.controls.find((c) => c.controlType === 'unallocated_payments');
  return {
    schemaVersion: 1,
    controlId: control.id,
    statementId: statement.id,
    reportingDate,
    statementIssueDate: source.issueDate,
    statementPeriodStart: source.statementPeriodStart,
    statementPeriodEnd: source.statementPeriodEnd,
    status,
    cutoffRows,
    postYearEndPreYearEndTransactions: cutoffRows.filter((row) => row.inclusion === 'excluded_post_year_end_pre_year_end'),
    invalidProcessingDateTransactionIds: cutoffRows.filter((row) => row.inclusion === 'invalid_processing_date').map((row) => row.transactionId),
    sarsAccountBalanceAtReportingDateCents: sarsBalance,
    vatStreamBalanceCents,
    dieselStreamBalanceCents,
    includedPenaltyMovementCents,
    includedInterestMovementCents,
    unallocatedPaymentsCents: unallocated ? unallocated.accountBalance.cents : null,
    booksVatControlBalanceCents: books ?? null,
    booksBalanceSignConvention: convention,
    comparableBooksBalanceCents: comparable,
    reconcilingItems: structuredClone(items),
    manualReconcilingItemsTotalCents: itemsTotal,
    adjustedSarsPositionCents: adjusted,
    unexplainedDifferenceCents: unexplained,
    rawSarsSign: sarsBalance === null ? null : sarsBalance < 0 ? 'negative' : sarsBalance > 0 ? 'positive' : 'zero',
    accountingPresentation: presentation,
    accountingPresentationLabel: presentation ? PRESENTATION_LABELS[presentation] : null,
    finalSupportedAmountCents: status === 'complete' && adjusted !== null ? Math.abs(adjusted) : null,
    preparedBy: control.preparedBy,
    preparedAt: control.preparedAt,
    reviewReasons: [...new Set(reviews)],
    rejectionReasons: [...new Set(rejections)],
    automaticPostingAllowed: false,
  };
}
