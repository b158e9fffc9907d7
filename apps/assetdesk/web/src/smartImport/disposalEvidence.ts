// How strongly a row says "this asset has gone": negative balances, disposal columns,
// disposal wording, a status flag, or a disposal section or sheet. The score only marks
// the row; nothing is removed on its strength alone.
import type { DisposalBand, DisposalEvidence } from './stagedRow.ts';
import { holdsPhrase } from './rowFacts.ts';

export interface DisposalEvidenceInput {
  description?: string;
  cost?: number | null;
  accumulatedDepreciation?: number | null;
  carryingAmount?: number | null;
  /** The disposal date cell as read, "" or absent when empty. */
  disposalDateValue?: string | null;
  proceedsValue?: number | null;
  profitLossValue?: number | null;
  disposalDateColumnPresent?: boolean;
  proceedsColumnPresent?: boolean;
  profitLossColumnPresent?: boolean;
  sheetName?: string;
  /** The disposal subheading in force above the row, if any (counted only when it holds disposal words). */
  sectionHeading?: string | null;
  /** "sold", "scrap" or "disposed" when a cell of the row says so. */
  statusFlag?: string | null;
}

/** Disposal words in a description. */
export const DISPOSAL_DESCRIPTION_WORDS = [
  'disposal', 'disposals', 'disposed', 'sold', 'sale', 'scrap', 'scrapped', 'scrapping', 'write off', 'written off',
  'writeoff', 'w off', 'retirement', 'retired', 'derecognition', 'derecognised', 'derecognized', 'proceeds',
  'profit on disposal', 'loss on disposal', 'gain on disposal', 'verkoop', 'verkope', 'verkoping', 'afgeskryf',
  'afskrywing', 'uitskrywing', 'uitskrywings', 'vervreem', 'vervreemding', 'geskrap',
] as const;

/** Disposal words in a sheet name or a subheading. */
export const DISPOSAL_HEADING_WORDS = [
  'disposal', 'disposals', 'disposed', 'sold', 'sale', 'sales', 'scrap', 'scrapped', 'scrapping', 'write off',
  'written off', 'writeoff', 'retirement', 'retirements', 'retired', 'derecognition', 'derecognitions', 'verkoop',
  'verkope', 'verkoping', 'uitskrywing', 'uitskrywings', 'vervreem',
] as const;

export function hasDisposalDescriptionWords(text: string): boolean {
  return holdsPhrase(text, DISPOSAL_DESCRIPTION_WORDS);
}

/** True for a sheet name or heading such as "Disposals 2024" or "Assets sold". */
export function hasDisposalHeadingWords(text: string): boolean {
  return holdsPhrase(text, DISPOSAL_HEADING_WORDS);
}

export function disposalBand(score: number): DisposalBand {
  if (score >= 60) return 'high';
  if (score >= 30) return 'medium';
  if (score >= 12) return 'low';
  return 'not_disposal';
}

const isNegative = (value: number | null | undefined) => typeof value === 'number' && value < 0;
const isNonZero = (value: number | null | undefined) => typeof value === 'number' && value !== 0;
const size = (value: number | null | undefined) => Math.abs(value ?? 0);

export function disposalEvidence(input: DisposalEvidenceInput): DisposalEvidence {
  let score = 0;
  const reasons: string[] = [];
  const signals: string[] = [];
  const add = (points: number, signal: string) => {
    score += points;
    signals.push(signal);
  };

  const negativeCost = isNegative(input.cost);
  const negativeAccDep = isNegative(input.accumulatedDepreciation);
  const negativeNbv = isNegative(input.carryingAmount);
  if (negativeCost) add(40, 'negative_cost');
  if (negativeAccDep) add(25, 'negative_accdep');
  if (negativeNbv) add(20, 'negative_nbv');
  if (negativeCost && negativeAccDep) {
    reasons.push('Negative cost and accumulated depreciation indicate this may reverse an existing asset.');
  } else if (negativeCost) {
    reasons.push('A negative cost suggests this row reverses a previously recorded asset.');
  } else if (negativeAccDep || negativeNbv) {
    reasons.push('A negative accumulated depreciation or book value suggests this row reverses a previously recorded asset.');
  }

  const dateFilled = (input.disposalDateValue ?? '').trim() !== '';
  const proceedsFilled = isNonZero(input.proceedsValue);
  const profitLossFilled = isNonZero(input.profitLossValue);
  if (dateFilled) add(35, 'disposal_date_value');
  if (proceedsFilled) add(35, 'proceeds_value');
  if (profitLossFilled) add(30, 'profit_loss_value');
  if (dateFilled || proceedsFilled || profitLossFilled) {
    reasons.push('A disposal date, proceeds or profit/loss on disposal value is populated.');
  } else {
    if (input.disposalDateColumnPresent) add(8, 'disposal_date_column');
    if (input.proceedsColumnPresent) add(8, 'proceeds_column');
    if (input.profitLossColumnPresent) add(8, 'profit_loss_column');
  }

  if (hasDisposalDescriptionWords(input.description ?? '')) {
    add(45, 'disposal_wording');
    reasons.push('The description mentions a disposal, sale, scrapping or write-off.');
  }

  const flag = (input.statusFlag ?? '').trim();
  if (flag !== '') {
    if (size(input.cost) <= 1 && size(input.carryingAmount) <= 1) {
      add(60, 'status_flag_full_disposal');
      reasons.push(`Status flag "${flag}" with no remaining take-on cost — fully disposed/scrapped.`);
    } else {
      add(12, 'status_flag_partial_disposal');
      reasons.push(`Status flag "${flag}" with remaining take-on cost — treated as a partial disposal; remaining balances are kept.`);
    }
  }

  const inSection = hasDisposalHeadingWords(input.sectionHeading ?? '');
  const onSheet = hasDisposalHeadingWords(input.sheetName ?? '');
  if (inSection) add(60, 'disposal_section');
  if (onSheet) add(60, 'disposal_sheet');
  if (inSection || onSheet) reasons.push('The row appears in a disposal/write-off section.');

  return { band: disposalBand(score), score, reasons, signals };
}
