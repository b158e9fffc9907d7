// Deferred tax under IAS 12 for the year, from the schedule of the workbook: every row
// evaluated, the generated asset on the assessed loss, the totals, the effect of a rate
// change on the opening balances, the review of rows linked to temporary differences,
// and warnings for items that belong in other comprehensive income.

import { roundToCents } from '@tolvar/web/money.ts';
import { readFigure, resolvePriorYearRate } from './amounts.ts';
import { computeCurrentTax, type CurrentTaxResult } from './currentTax.ts';
import { deferredLinkKeyOf, indexTemporaryRows, type LinkTexts, type TemporaryLinkIndex } from './differences.ts';
import {
  type DeferredTaxItem,
  evaluateScheduleRow,
  hasOwnRate,
  openingPositionOf,
  signedDeferredBalance,
  toDeferredTaxItem,
} from './scheduleRows.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow, EnteredAmount, LegacyDeferredTaxItem, TaxWorkbook } from './workbook.ts';

export const ASSESSED_LOSS_ITEM_ID = 'generated-assessed-loss-dta';
export const ASSESSED_LOSS_ITEM_DESCRIPTION = 'Assessed loss — deferred tax asset';

export interface DeferredTaxTotals {
  openingDeferredTax: number;
  closingDeferredTax: number;
  plMovement: number;
  ociMovement: number;
  totalAsset: number;
  totalLiability: number;
  netBalance: number;
}

export interface DeferredLinkReview {
  dtDescription: string;
  label: string;
  expectedMovement: number;
  actualMovement: number;
  status: 'matched' | 'review' | 'unlinked';
  note: string;
}

export interface DeferredTaxResult {
  items: DeferredTaxItem[];
  totals: DeferredTaxTotals;
  globalRate: number;
  priorGlobalRate?: number;
  rateChangeEffect: number;
  linkReview: DeferredLinkReview[];
  ociWarnings: string[];
}

// Opening balances remeasured at the current rate instead of the prior-year rate,
// for rows without their own rate; positive is a charge.
function rateChangeEffectOf(items: readonly DeferredTaxItem[], rows: readonly DeferredTaxScheduleRow[], rate: number, priorRate: number): number {
  let effect = 0;
  items.forEach((item, index) => {
    if (hasOwnRate(rows[index])) return;
    const openingPosition = openingPositionOf(item);
    const opening = signedDeferredBalance(openingPosition, item.openingBalance);
    if (opening === 0) return;
    if (item.measurement?.classificationStatus === 'measured') {
      const remeasured = roundToCents((Math.abs(item.measurement.openingTemporaryDifference) * rate) / 100);
      effect += opening - signedDeferredBalance(openingPosition, remeasured);
    } else {
      effect += opening * (1 - rate / priorRate);
    }
  });
  const rounded = roundToCents(effect);
  return Number.isFinite(rounded) ? rounded : 0;
}

function linkReviewOf(items: readonly DeferredTaxItem[], index: () => TemporaryLinkIndex<AdjustmentRow>, rate: number): DeferredLinkReview[] {
  const reviews: DeferredLinkReview[] = [];
  // Sums of the stored amounts of each category's rows, worked out once per category.
  const categoryTotals = new Map<string, number>();
  const totalOf = (members: readonly AdjustmentRow[]) => {
    let total = 0;
    for (const member of members) total += member.amount;
    return total;
  };
  for (const item of items) {
    if (!item.deferredLinkKey) continue;
    const group = index().groupOf(item.deferredLinkKey);
    const actualMovement = item.closingBalance - item.openingBalance;
    if (!group.anchor) {
      reviews.push({ dtDescription: item.description, label: item.description, expectedMovement: 0, actualMovement, status: 'unlinked', note: '' });
      continue;
    }
    let total = group.groupKey === '' ? totalOf(group.members) : categoryTotals.get(group.groupKey);
    if (total === undefined) {
      total = totalOf(group.members);
      categoryTotals.set(group.groupKey, total);
    }
    const expected = -total * rate / 100;
    const status = Math.abs(item.movement - expected) <= 1 ? 'matched' : 'review';
    const side = total < 0 ? 'deduction belongs in a deferred tax liability' : 'add-back belongs in a deferred tax asset';
    const note =
      status === 'review' && Math.abs(Math.abs(item.movement) - Math.abs(expected)) <= 1
        ? `Right size, wrong side: the movement is the correct amount but runs the wrong way. A net ${side} — check the DTA/DTL setting on this row.`
        : '';
    reviews.push({ dtDescription: item.description, label: item.description, expectedMovement: Math.abs((total * rate) / 100), actualMovement, status, note });
  }
  return reviews;
}

const OCI_PATTERNS: readonly { pattern: RegExp; label: string }[] = [
  { pattern: /\boci\b/, label: 'other comprehensive income' },
  { pattern: /other comprehensive/, label: 'other comprehensive income' },
  { pattern: /\bfvoci\b/, label: 'fair value through OCI' },
  { pattern: /revaluation/, label: 'a revaluation surplus (IAS 16 / IAS 38)' },
  { pattern: /actuarial|defined benefit remeasure/, label: 'defined-benefit remeasurements (IAS 19)' },
  { pattern: /cash flow hedge|hedge reserve|hedging reserve/, label: 'a cash flow hedge reserve (IFRS 9)' },
];

function ociLabelOf(text: string): string | undefined {
  const lower = text.toLowerCase();
  return OCI_PATTERNS.find(({ pattern }) => pattern.test(lower))?.label;
}

const ociWarning = (description: string, label: string) =>
  'Deferred tax item ' +
  `"${description}"` +
  ` appears to relate to ${label}, which belongs in other comprehensive income. This version of the Taxdesk recognises all deferred tax movements in profit or loss ` +
  'and does not route any portion through OCI. Compute and record the OCI portion of this item outside Tolvar, and review the tax expense, journals and disclosure before sign-off.';

const LEGACY_AMOUNT_NAMES = ['carryingAmount', 'taxBase', 'priorCarryingAmount', 'priorTaxBase', 'openingDeferredTax'] as const;

// A blank or cleared figure counts as none.
const nonZero = (amount: EnteredAmount | undefined) => typeof amount === 'number' && amount !== 0;

function ociWarningsOf(schedule: readonly DeferredTaxScheduleRow[], legacyItems: readonly LegacyDeferredTaxItem[]): string[] {
  const warnings: string[] = [];
  for (const row of schedule) {
    const description = row.description ?? '';
    const label = ociLabelOf(description);
    if (label) warnings.push(ociWarning(description, label));
  }
  for (const item of legacyItems) {
    if (!LEGACY_AMOUNT_NAMES.some((name) => nonZero(item[name]))) continue;
    const description = item.description ?? '';
    const label =
      (item.source ?? '').toLowerCase() === 'oci' ? 'other comprehensive income (item marked as OCI)' : ociLabelOf(`${description} ${item.group ?? ''}`);
    if (label) warnings.push(ociWarning(description, label));
  }
  return warnings;
}

// `linkKeyOf` classifies the temporary rows for the link review; a compilation hands in
// the one its current tax already used, so each row is classified once.
export function computeDeferredTax(book: TaxWorkbook, currentTax?: CurrentTaxResult, linkKeyOf: (row: LinkTexts) => string = deferredLinkKeyOf): DeferredTaxResult {
  const current = currentTax ?? computeCurrentTax(book, linkKeyOf);
  const rate = book.taxRate ?? 0;
  const priorRate = resolvePriorYearRate(book.priorYearTaxRate, rate).rate;
  const schedule = book.deferredTax.schedule;

  const items = schedule.map((row) => toDeferredTaxItem(evaluateScheduleRow(row, rate, priorRate)));
  const rateChangeEffect = priorRate !== undefined && priorRate > 0 ? rateChangeEffectOf(items, schedule, rate, priorRate) : 0;

  const assessedLoss = current.assessedLossDeferredTax;
  const closingAsset = Math.max(0, readFigure(assessedLoss.recognisedDta));
  const openingAsset = Math.max(0, readFigure(assessedLoss.openingRecognisedDta));
  if (closingAsset > 0 || openingAsset > 0) {
    items.push({
      id: ASSESSED_LOSS_ITEM_ID,
      description: ASSESSED_LOSS_ITEM_DESCRIPTION,
      position: 'asset',
      openingBalance: openingAsset,
      closingBalance: closingAsset,
      movement: openingAsset - closingAsset,
      needsClassification: false,
      incompleteInputs: false,
    });
  }

  const totals: DeferredTaxTotals = {
    openingDeferredTax: 0,
    closingDeferredTax: 0,
    plMovement: 0,
    ociMovement: 0,
    totalAsset: 0,
    totalLiability: 0,
    netBalance: 0,
  };
  for (const item of items) {
    totals.openingDeferredTax += signedDeferredBalance(openingPositionOf(item), item.openingBalance);
    totals.closingDeferredTax += signedDeferredBalance(item.position, item.closingBalance);
    totals.plMovement += item.movement;
    if (item.position === 'asset') totals.totalAsset += item.closingBalance;
    else if (item.position === 'liability') totals.totalLiability += item.closingBalance;
  }
  totals.netBalance = totals.totalAsset - totals.totalLiability;

  const temporaryRows = book.currentTax.temporaryDifferences;
  let index: TemporaryLinkIndex<AdjustmentRow> | undefined;
  const linkIndex = () => (index ??= indexTemporaryRows(temporaryRows, linkKeyOf));

  const result: DeferredTaxResult = {
    items,
    totals,
    globalRate: rate,
    rateChangeEffect,
    linkReview: linkReviewOf(items, linkIndex, rate),
    ociWarnings: ociWarningsOf(schedule, book.deferredTax.items),
  };
  if (priorRate !== undefined) result.priorGlobalRate = priorRate;
  return result;
}
