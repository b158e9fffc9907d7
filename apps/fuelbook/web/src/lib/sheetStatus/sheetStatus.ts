// Where the paper of a weekly sheet is in its life: the twelve statuses, the direct
// moves between them, reachability over those moves, and the status a sheet takes when
// an import run is applied or its rows are posted.
import type { SheetStatus } from '../model/document.ts';

export { isReadOnlySheetStatus, isOpenSheetStatus as isImportableSheetStatus } from '../model/captureRows.ts';

export type StatusMove = { ok: true; status: SheetStatus } | { ok: false; message: string };

/** The direct moves each status allows, in the order screens list them. */
export const sheetTransitions: Readonly<Record<SheetStatus, readonly SheetStatus[]>> = {
  Generated: ['Printed', 'Missing', 'Replaced'],
  Printed: ['InField', 'Missing', 'Replaced'],
  InField: ['Returned', 'Missing'],
  Returned: ['Scanned', 'Imported', 'Replaced'],
  Scanned: ['OcrReview', 'Imported', 'Returned', 'Replaced'],
  OcrReview: ['Imported', 'Returned', 'Replaced'],
  Imported: ['Posted', 'Returned', 'Replaced'],
  Posted: ['Reviewed'],
  Reviewed: ['Locked'],
  Locked: [],
  Missing: ['Generated', 'Replaced'],
  Replaced: [],
};

export const sheetStatuses = Object.keys(sheetTransitions) as SheetStatus[];

function movesFrom(status: string): readonly SheetStatus[] {
  return Object.prototype.hasOwnProperty.call(sheetTransitions, status) ? sheetTransitions[status as SheetStatus] : [];
}

export function canMoveSheet(from: SheetStatus | string, to: SheetStatus | string): boolean {
  return movesFrom(from).includes(to as SheetStatus);
}

function refusal(from: string, to: string): { ok: false; message: string } {
  return { ok: false, message: `Cannot move sheet from ${from} to ${to}.` };
}

export function moveSheet(from: SheetStatus | string, to: SheetStatus): StatusMove {
  return canMoveSheet(from, to) ? { ok: true, status: to } : refusal(from, to);
}

/** Whether `to` follows from `from` through any chain of direct moves (a status reaches itself). */
export function canReachStatus(from: SheetStatus | string, to: SheetStatus | string): boolean {
  const queue: string[] = [from];
  const seen = new Set<string>(queue);
  while (queue.length > 0) {
    const status = queue.shift() as string;
    if (status === to) return true;
    for (const next of movesFrom(status)) {
      if (seen.has(next)) continue;
      seen.add(next);
      queue.push(next);
    }
  }
  return false;
}

const BEFORE_IMPORT = new Set<string>(['Generated', 'Printed', 'InField', 'Returned', 'Scanned', 'OcrReview']);
const POSTABLE = new Set<string>([...BEFORE_IMPORT, 'Imported', 'Posted']);

/** The status a sheet takes when a returned-PDF import run is applied to it. */
export function statusForImport(current: SheetStatus | string): StatusMove {
  if (current === 'Imported') return { ok: true, status: 'Imported' };
  if (BEFORE_IMPORT.has(current) && canReachStatus(current, 'OcrReview')) return { ok: true, status: 'OcrReview' };
  return refusal(current, 'OcrReview');
}

/** The status a sheet takes when its rows are posted: straight to Posted, not move by move. */
export function statusForPosting(current: SheetStatus | string): StatusMove {
  if (POSTABLE.has(current) && canReachStatus(current, 'Posted')) return { ok: true, status: 'Posted' };
  return refusal(current, 'Posted');
}
