// Meter evidence of one issue: its own reading and the reading just before it on the
// same machine (the row above it on the same sheet that day, else the latest earlier
// day with a reading). A reading lower than the prior one, or a prior that cannot be
// put in one order, fails the test; an issue with no reading at all passes it.
import type { CaptureRow, LitreMovement } from '../model/document.ts';
import { type ClaimDocument, indexDocument } from './documentIndex.ts';
import { captureRowOf, type IssueCaptureContext, issueCaptureContext, orderCaptureContexts } from './issueFacts.ts';
import { finiteOrNull } from './values.ts';
import { remember } from './remember.ts';

export interface MeterEvidence {
  captureRowId: string | null;
  captureSheetId: string | null;
  captureRowVoided: boolean | null;
  meterReading: number | null;
  priorMovementId: string | null;
  priorCaptureRowId: string | null;
  priorMeterReading: number | null;
  presentAndNonDecreasing: boolean;
}


// Issues to one destination, in date order (list order within a day), per document.
const byDateCache = new WeakMap<object, Map<string, LitreMovement[]>>();

function siblingsByDate(doc: ClaimDocument, destination: string): LitreMovement[] {
  const index = indexDocument(doc);
  const perDestination = remember(byDateCache, index, () => new Map<string, LitreMovement[]>());
  return remember(perDestination, destination, () =>
    (index.issuesByDestination.get(destination) ?? []).slice().sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0)));
}

interface Prior {
  movement: LitreMovement;
  row: CaptureRow | undefined;
  reading: number;
}

/** A sibling's reading for the earlier-day search: its row's, else a garage fill's own. */
function siblingReading(movement: LitreMovement, row: CaptureRow | undefined): number | null {
  if (row) return finiteOrNull(row.meterReading);
  return movement.type === 'garage_fill' ? finiteOrNull(movement.meterReading) : null;
}

// The evidence of an issue, once per document value (the eligibility test and the
// review context both ask for it).
const assessed = new WeakMap<object, WeakMap<LitreMovement, MeterEvidence>>();

export function assessIssueMeter(doc: ClaimDocument, issue: LitreMovement): MeterEvidence {
  const known = remember(assessed, indexDocument(doc), () => new WeakMap<LitreMovement, MeterEvidence>());
  return remember(known, issue, () => assess(doc, issue));
}

function assess(doc: ClaimDocument, issue: LitreMovement): MeterEvidence {
  const row = captureRowOf(doc, issue);
  const own = issueCaptureContext(doc, issue);
  const siblings = siblingsByDate(doc, issue.destinationAccountId);
  let ambiguous = false;
  let prior: Prior | null = null;

  // Same day: the issue and its siblings that day must sit on one sheet in row order.
  let first = 0;
  while (first < siblings.length && siblings[first].date < issue.date) first++;
  const sameDay: LitreMovement[] = [];
  for (let i = first; i < siblings.length && siblings[i].date === issue.date; i++) {
    const s = siblings[i];
    if (s === issue) continue;
    if (captureRowOf(doc, s)?.voided === true) continue;
    sameDay.push(s);
  }
  if (sameDay.length > 0) {
    const contexts: IssueCaptureContext[] = [];
    for (const m of [issue, ...sameDay]) {
      const c = m === issue ? own : issueCaptureContext(doc, m);
      if (!c) {
        ambiguous = true;
        break;
      }
      contexts.push(c);
    }
    const ordered = ambiguous ? null : orderCaptureContexts(contexts);
    if (!ordered) ambiguous = true;
    else {
      const at = ordered.findIndex((c) => c.movement === issue);
      if (at > 0) {
        const before = ordered[at - 1];
        const reading = finiteOrNull(before.row.meterReading);
        if (reading === null) ambiguous = true;
        else prior = { movement: before.movement, row: before.row, reading };
      }
    }
  }

  // Earlier days: the latest day before the issue on which a sibling has a reading.
  if (!ambiguous && !prior) {
    let candidates: { movement: LitreMovement; row: CaptureRow | undefined; reading: number }[] = [];
    let day: string | null = null;
    for (let i = first - 1; i >= 0; i--) {
      const s = siblings[i];
      if (day !== null && s.date !== day) break;
      const sRow = captureRowOf(doc, s);
      if (sRow?.voided === true) continue;
      const reading = siblingReading(s, sRow);
      if (reading === null) continue;
      day = s.date;
      candidates.push({ movement: s, row: sRow, reading });
    }
    candidates = candidates.reverse();
    if (candidates.length === 1) prior = candidates[0];
    else if (candidates.length > 1) {
      const contexts = candidates.map((c) => issueCaptureContext(doc, c.movement));
      const ordered = contexts.every((c) => c !== null) ? orderCaptureContexts(contexts as IssueCaptureContext[]) : null;
      if (!ordered) ambiguous = true;
      else {
        const last = ordered[ordered.length - 1];
        prior = candidates.find((c) => c.movement === last.movement) ?? null;
      }
    }
  }

  const rowReading = row ? finiteOrNull(row.meterReading) : null;
  const reading = rowReading ?? (issue.type === 'garage_fill' ? finiteOrNull(issue.meterReading) : null);
  const recorded = row ? rowReading !== null : finiteOrNull(issue.meterReading) !== null;
  const linked = issue.type === 'tank_issue' ? own !== null : issue.type === 'garage_fill' && row?.voided !== true;
  const readingHolds = !recorded || (!ambiguous && reading !== null && reading >= 0 && (prior === null || reading >= prior.reading));
  return {
    captureRowId: row?.id ?? null,
    captureSheetId: row?.sheetId ?? null,
    captureRowVoided: row ? row.voided === true : null,
    meterReading: reading,
    priorMovementId: prior?.movement.id ?? null,
    priorCaptureRowId: prior?.row?.id ?? null,
    priorMeterReading: prior?.reading ?? null,
    presentAndNonDecreasing: linked && readingHolds,
  };
}
