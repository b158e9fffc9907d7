// The statement as evidence: one transaction per dated row with a proposed type, stream
// and tax period each backed by named evidence, one control per printed balance line,
// and the supplementary controls (closing balance, unallocated payments, ageing). The
// printed rows are kept as read; proposals sit beside them.
import { groupTextLines, joinedText } from './lines.ts';
import { normaliseStatementSpaces, parsePrintedAmount } from './printed.ts';
import { CUMULATIVE_BALANCE } from './table.ts';
import {
  AGEING_KEYS,
  type AgeingBuckets,
  type PrintedAmount,
  type TransactionType,
  type VatsaControl,
  type VatsaModel,
  type VatsaRow,
  type VatsaSourceDocument,
  type VatsaTextItem,
  type VatsaTransaction,
} from './types.ts';

const PERIOD_BALANCE_LINE = /^(VAT|DIESEL)\s+BALANCE\s*:\s*TAX\s+PERIOD\s+(\d{6})$/i;
const AMOUNT_LIKE = /^\s*[()+\-\u2212\u2012\u2013]?[\d\s,]+\.\d{2}\)?\s*$/;
const AGEING_DROP = 20;

const DESCRIPTION_RULES: ReadonlyArray<[string, TransactionType]> = [
  ['RETURN', 'return'],
  ['ASSESSMENT', 'assessment'],
  ['REFUND', 'refund'],
  ['PAYMENT', 'payment'],
  ['INTEREST', 'interest'],
  ['PENALTY', 'penalty'],
  ['REVERSAL', 'reversal'],
  ['JOURNAL', 'journal_correction'],
  ['CORRECTION', 'journal_correction'],
  ['TRANSFER', 'transfer'],
];

export const missingAmount = (): PrintedAmount => ({ raw: null, cents: null, printedSign: 'missing' });

export function proposeTransactionType(description: string): TransactionType {
  const text = normaliseStatementSpaces(description).toUpperCase();
  for (const [word, type] of DESCRIPTION_RULES) if (new RegExp(`^${word}\\b`).test(text)) return type;
  return 'unknown';
}

export function createVatsaTransaction(sha: string, row: VatsaRow): VatsaTransaction {
  const proposedType = proposeTransactionType(row.rawDescription);
  return {
    id: `${sha}:transaction:${row.sourcePage}:${row.sourceRow}`,
    rawRow: row,
    canonicalMovementCents: row.transactionValue.cents,
    proposedType,
    confirmedType: null,
    proposedStream: null,
    confirmedStream: null,
    proposedTaxPeriod: row.parsedTaxPeriod,
    confirmedTaxPeriod: null,
    classificationStatus: 'unresolved',
    classificationEvidence: [
      {
        rule: 'description',
        detail:
          proposedType === 'unknown'
            ? 'No supported transaction-description rule matched.'
            : `Supported description rule proposed ${proposedType}.`,
        sourcePage: row.sourcePage,
        sourceRow: row.sourceRow,
        sourceControlId: null,
      },
    ],
    corrections: [],
  };
}

function rowControl(id: string, controlType: VatsaControl['controlType'], stream: VatsaControl['stream'], row: VatsaRow, taxPeriod: string | null): VatsaControl {
  return {
    id,
    controlType,
    sourceKind: 'printed_row',
    stream,
    taxPeriod,
    sourcePage: row.sourcePage,
    sourceRow: row.sourceRow,
    sourceFragments: row.sourceFragments,
    rawRow: row,
    transactionValue: row.transactionValue,
    tax: row.tax,
    penalty: row.penalty,
    interest: row.interest,
    accountBalance: row.accountBalance,
    ageingBuckets: null,
  };
}

export function applyPeriodGrouping(transactions: readonly VatsaTransaction[], control: VatsaControl): void {
  const label = control.stream === 'vat' ? 'VAT' : 'DIESEL';
  const prefix = control.stream === 'vat' ? 'V' : 'D';
  for (const transaction of transactions) {
    transaction.classificationEvidence.push({
      rule: 'period_balance_grouping',
      detail: `The supported table group closes with a ${label} balance control.`,
      sourcePage: control.sourcePage,
      sourceRow: control.sourceRow ?? 0,
      sourceControlId: control.id,
    });
    if (new RegExp(`^${prefix}\\d{4}`).test(transaction.rawRow.parsedReference ?? '')) {
      transaction.classificationEvidence.push({
        rule: 'reference_structure',
        detail: `The supported reference structure corroborates the ${label} table group.`,
        sourcePage: transaction.rawRow.sourcePage,
        sourceRow: transaction.rawRow.sourceRow,
        sourceControlId: control.id,
      });
    }
    transaction.proposedStream = control.stream;
    transaction.proposedTaxPeriod = control.taxPeriod;
    if (transaction.proposedType !== 'unknown') transaction.classificationStatus = 'proposed';
  }
}

const isAmountLike = (item: VatsaTextItem) => AMOUNT_LIKE.test(item.rawText);

export function readSupplementaryControls(source: VatsaSourceDocument, cumulative: VatsaControl | null): VatsaControl[] {
  const sha = source.sourceSha256;
  const controls: VatsaControl[] = [];
  if (cumulative) {
    controls.push({ ...structuredClone(cumulative), id: `${sha}:control:closing-balance`, controlType: 'closing_balance', sourceKind: 'derived_cross_check' });
  }
  const lines = source.pages
    .filter((page) => page.kind !== 'general_information')
    .flatMap((page) => groupTextLines(page.textItems).map((line) => ({ ...line, page: page.pageNumber })));
  const supplementary = (id: string, page: number, fragments: VatsaTextItem[], balance: PrintedAmount, buckets: AgeingBuckets | null): VatsaControl => ({
    id,
    controlType: buckets ? 'ageing_total' : 'unallocated_payments',
    sourceKind: 'printed_supplementary',
    stream: 'account',
    taxPeriod: null,
    sourcePage: page,
    sourceRow: null,
    sourceFragments: fragments,
    rawRow: null,
    transactionValue: missingAmount(),
    tax: missingAmount(),
    penalty: missingAmount(),
    interest: missingAmount(),
    accountBalance: balance,
    ageingBuckets: buckets,
  });
  const unallocated = lines.find((line) => /Unallocated\s+payments\s+excluded/i.test(line.text));
  if (unallocated) {
    const amounts = unallocated.items.filter((item) => isAmountLike(item) && item.x + item.width / 2 > 300);
    const balance = parsePrintedAmount(amounts.length === 0 ? null : joinedText(amounts));
    controls.push(supplementary(`${sha}:control:unallocated-payments`, unallocated.page, [...unallocated.items], balance, null));
  }
  const headingIndex = lines.findIndex((line) => /\bCurrent\b/i.test(line.text) && /\bTotal\b/i.test(line.text));
  if (headingIndex !== -1) {
    const heading = lines[headingIndex]!;
    const values = lines.find(
      (line) => line.page === heading.page && line.y < heading.y && heading.y - line.y <= AGEING_DROP && line.items.some(isAmountLike),
    );
    const read = (values?.items ?? []).filter(isAmountLike).map((item) => parsePrintedAmount(normaliseStatementSpaces(item.rawText)));
    const buckets = {} as AgeingBuckets;
    AGEING_KEYS.forEach((key, i) => {
      buckets[key] = read[i] ?? missingAmount();
    });
    if (read.length > 0 && read.length < AGEING_KEYS.length) buckets.total = read[read.length - 1]!;
    controls.push(
      supplementary(`${sha}:control:ageing-total`, heading.page, [...heading.items, ...(values?.items ?? [])], buckets.total, buckets),
    );
  }
  return controls;
}

export function buildVatsaModel(document: VatsaSourceDocument): VatsaModel {
  const source = structuredClone(document);
  const sha = source.sourceSha256;
  const transactions: VatsaTransaction[] = [];
  const controls: VatsaControl[] = [];
  let open: VatsaTransaction[] = [];
  let cumulative: VatsaControl | null = null;
  for (const row of source.rows) {
    if (row.parsedDate !== null) {
      const transaction = createVatsaTransaction(sha, structuredClone(row));
      transactions.push(transaction);
      open.push(transaction);
      continue;
    }
    const period = PERIOD_BALANCE_LINE.exec(row.rawDescription);
    if (period) {
      const stream = period[1]!.toUpperCase() === 'VAT' ? 'vat' : 'diesel';
      const control = rowControl(
        `${sha}:control:${stream}-balance:${row.sourcePage}:${row.sourceRow}`,
        stream === 'vat' ? 'vat_balance' : 'diesel_balance',
        stream,
        structuredClone(row),
        period[2]!,
      );
      controls.push(control);
      applyPeriodGrouping(open, control);
      open = [];
    } else if (CUMULATIVE_BALANCE.test(row.rawDescription)) {
      cumulative = rowControl(
        `${sha}:control:cumulative-balance:${row.sourcePage}:${row.sourceRow}`,
        'cumulative_balance',
        'account',
        structuredClone(row),
        null,
      );
      controls.push(cumulative);
    }
  }
  controls.push(...readSupplementaryControls(source, cumulative));
  return { schemaVersion: 1, source, transactions, controls };
}
