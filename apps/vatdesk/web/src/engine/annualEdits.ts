// The rules of every edit of the annual working paper: an edit that changes something
// withdraws the preparation; an item changed in any field but its acceptance is
// unaccepted again; an item is accepted only when it is complete; the paper is marked
// prepared only with a preparer's name. The time of each edit is passed in, never read.
import { annualItemProblems } from './annual.ts';
import { reopenAnnualPreparation } from './annualRecord.ts';
import type { AnnualReconciliation, AnnualReconcilingItem } from '../store/records.ts';

export type AnnualChange = (annual: AnnualReconciliation) => AnnualReconciliation;

/** What an edit does: a change of the stored record with the message to show, or a refusal, or nothing at all. */
export type AnnualEditOutcome = { kind: 'change'; change: AnnualChange; message: string } | { kind: 'refused'; message: string } | { kind: 'none' };

const NONE: AnnualEditOutcome = { kind: 'none' };

/** Plain-data equality: same members with equal values, whatever their order; NaN equals NaN. */
export function samePlainData(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((value, i) => samePlainData(value, b[i]));
  const left = Object.entries(a as Record<string, unknown>).filter(([, value]) => value !== undefined);
  const right = b as Record<string, unknown>;
  const rightCount = Object.values(right).filter((value) => value !== undefined).length;
  return left.length === rightCount && left.every(([key, value]) => samePlainData(value, right[key]));
}

/**
 * An edit of the record as drawn: nothing when it changes nothing there, else the same
 * change applied to the stored record after its preparation is withdrawn at `now`.
 */
export function annualEdit(drawn: AnnualReconciliation, change: AnnualChange, message: string, now: string): AnnualEditOutcome {
  if (samePlainData(change(drawn), drawn)) return NONE;
  return { kind: 'change', change: (stored) => change(reopenAnnualPreparation(stored, { timestamp: now })), message };
}

const mapItem = (id: string, change: (item: AnnualReconcilingItem) => AnnualReconcilingItem): AnnualChange => (stored) => ({
  ...stored,
  reconcilingItems: stored.reconcilingItems.map((item) => (item.id === id ? change(item) : item)),
});

/** Any field of an item but its acceptance: the item is unaccepted again. A change to the same values does nothing. */
export function changeAnnualItem(
  drawn: AnnualReconciliation,
  item: AnnualReconcilingItem,
  change: Partial<AnnualReconcilingItem>,
  now: string,
): AnnualEditOutcome {
  if ((Object.keys(change) as (keyof AnnualReconcilingItem)[]).every((key) => samePlainData(item[key], change[key]))) return NONE;
  return annualEdit(
    drawn,
    mapItem(item.id, (stored) => ({ ...stored, ...change, resolved: false, resolvedAt: null, updatedAt: now })),
    'Annual reconciling item updated and reopened for acceptance.',
    now,
  );
}

/** Ticking acceptance needs a complete item; unticking always reopens it. */
export function acceptAnnualItem(drawn: AnnualReconciliation, item: AnnualReconcilingItem, ticked: boolean, now: string): AnnualEditOutcome {
  if (!ticked) {
    return annualEdit(drawn, mapItem(item.id, (stored) => ({ ...stored, resolved: false, resolvedAt: null, updatedAt: now })), 'Annual reconciling item reopened for review.', now);
  }
  const problems = annualItemProblems({ ...item, resolved: true });
  if (problems.length > 0) return { kind: 'refused', message: `Complete this annual item before acceptance: ${problems.join('; ')}.` };
  return annualEdit(
    drawn,
    mapItem(item.id, (stored) => ({ ...stored, resolved: true, resolvedAt: now, updatedAt: now })),
    'Annual reconciling item accepted. Re-mark preparation after reviewing the current paper.',
    now,
  );
}

/** The preparation tick: the only edit that sets the preparation, and it withdraws nothing. */
export function markAnnualPrepared(drawn: AnnualReconciliation, ticked: boolean, now: string): AnnualEditOutcome {
  if (ticked && String(drawn.preparedBy ?? '').trim() === '') {
    return { kind: 'refused', message: 'Enter the preparer name before marking the annual working paper as prepared.' };
  }
  return {
    kind: 'change',
    change: (stored) => ({ ...stored, preparationComplete: ticked, preparedAt: ticked ? now : null, updatedAt: now }),
    message: ticked ? 'Annual preparation recorded against the current working paper.' : 'Annual working paper reopened for preparation.',
  };
}
