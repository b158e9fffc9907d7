// What the capture screen says after a sheet is posted: how many litres went where, and
// whether the claim period in view covers the posted dates, with the one step to take next.
import type { ClaimPeriod, DieselDocument } from '../../lib/model/document.ts';
import type { NextAction } from '../../lib/claim/nextAction.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { formatLongDate } from '../../lib/model/units.ts';
import type { PostReceipt } from './postSheet.ts';

export type ReceiptTarget =
  | { kind: 'select-period'; periodId: string }
  | { kind: 'navigate'; page: string; options?: { sheetId?: string } }
  | { kind: 'focus'; target: 'capture-grid' | 'sheet-check-in' };

export interface ReceiptAction {
  label: string;
  target: ReceiptTarget;
}

export type CoverageKind = 'selected_period' | 'other_period' | 'split_or_ambiguous' | 'no_period';

export interface PostReceiptView {
  heading: string;
  successMessage: string;
  coverageKind: CoverageKind;
  coverageMessage: string;
  coveredPeriod: ClaimPeriod | null;
  primaryAction: ReceiptAction;
  secondaryActions: ReceiptAction[];
  helpTopic: 'posting' | 'claim_period';
}

const LITRES_EN_US = new Intl.NumberFormat('en-US', { maximumFractionDigits: 3 });

/** "the posted date"; up to three dates joined by commas; more as the first "to" the last. */
export function postedDatesText(dates: readonly string[]): string {
  if (dates.length === 0) return 'the posted date';
  const long = dates.map(formatLongDate);
  return long.length <= 3 ? long.join(', ') : `${long[0]} to ${long[long.length - 1]}`;
}

const covers = (p: ClaimPeriod, dates: readonly string[]) => dates.every((d) => p.startDate <= d && d <= p.endDate);

/** A next action on this sheet's own check-in or grid becomes a focus on that section. */
function nextActionTarget(action: NextAction, sheetId: string): ReceiptTarget {
  const actionSheet = action.sheetId ?? action.options?.sheetId;
  if (action.page === 'capture' && actionSheet === sheetId) {
    return { kind: 'focus', target: action.kind === 'capture_checkin' ? 'sheet-check-in' : 'capture-grid' };
  }
  return { kind: 'navigate', page: action.page, ...(action.options?.sheetId ? { options: { sheetId: action.options.sheetId } } : {}) };
}

export function buildPostReceipt(
  receipt: PostReceipt,
  doc: Pick<DieselDocument, 'periods' | 'selectedPeriodId'>,
  nextAction: NextAction,
): PostReceiptView {
  const dates = [...new Set(receipt.postedDates.map((d) => (d ?? '').slice(0, 10)))].sort();
  const datesText = postedDatesText(dates);
  const n = receipt.rowCount;
  const successMessage =
    `${LITRES_EN_US.format(receipt.litres)} L posted successfully to ${receipt.tankCode}. ` +
    `${n} weekly-sheet row${n === 1 ? ' is' : 's are'} now read-only.`;
  const secondary: ReceiptAction[] = [
    { label: 'View posted rows', target: { kind: 'focus', target: 'capture-grid' } },
    { label: 'Return to Weekly sheets', target: { kind: 'navigate', page: 'sheets', options: { sheetId: receipt.sheetId } } },
  ];
  const selected = selectedPeriod(doc);
  const covering = doc.periods.filter((p) => covers(p, dates));
  const managePeriods: ReceiptAction = { label: 'Manage claim periods', target: { kind: 'navigate', page: 'client' } };

  if (selected && covers(selected, dates)) {
    return {
      heading: 'Posted to the litre ledger',
      successMessage,
      coverageKind: 'selected_period',
      coverageMessage: `${selected.label} covers ${datesText}. Next: ${nextAction.title}. ${nextAction.reason}`,
      coveredPeriod: selected,
      primaryAction: { label: nextAction.buttonLabel, target: nextActionTarget(nextAction, receipt.sheetId) },
      secondaryActions: secondary,
      helpTopic: 'posting',
    };
  }
  if (covering.length === 1) {
    const other = covering[0];
    return {
      heading: 'Posted; select the covering claim period',
      successMessage,
      coverageKind: 'other_period',
      coverageMessage:
        `${other.label} covers ${datesText}, but the selected period${selected ? ` (${selected.label})` : ''} does not. ` +
        'Posting did not silently change the active period.',
      coveredPeriod: other,
      primaryAction: { label: `Select ${other.label}`, target: { kind: 'select-period', periodId: other.id } },
      secondaryActions: secondary,
      helpTopic: 'claim_period',
    };
  }
  const eachDateCovered = dates.length > 0 && dates.every((d) => doc.periods.some((p) => covers(p, [d])));
  if (covering.length > 1 || eachDateCovered) {
    return {
      heading: 'Posted; confirm claim-period coverage',
      successMessage,
      coverageKind: 'split_or_ambiguous',
      coverageMessage: `No single unambiguous selected period covers all posted dates (${datesText}). Review the period boundaries before continuing claim review.`,
      coveredPeriod: null,
      primaryAction: managePeriods,
      secondaryActions: secondary,
      helpTopic: 'claim_period',
    };
  }
  const one = n === 1;
  const posted = one ? 'This issue was' : 'These issues were';
  const coverageMessage = selected
    ? `${posted} posted, but the selected period (${selected.label}) does not cover ${datesText}. ` +
      `${one ? 'It is' : 'They are'} not currently included in a claim period covering ${dates.length <= 1 ? 'that date' : 'those dates'}.`
    : `${posted} posted, but ${one ? 'it is' : 'they are'} not currently included in a claim period covering ${datesText}.`;
  return {
    heading: 'Posted; create or select a claim period',
    successMessage,
    coverageKind: 'no_period',
    coverageMessage,
    coveredPeriod: null,
    primaryAction: { label: 'Create or select claim period', target: { kind: 'navigate', page: 'client' } },
    secondaryActions: [...secondary, { label: 'Manage periods', target: { kind: 'navigate', page: 'client' } }],
    helpTopic: 'claim_period',
  };
}
