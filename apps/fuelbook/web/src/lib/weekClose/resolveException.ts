// A reviewer's decision on an exception: the choices each kind offers, the resolution
// appended to its trail, and the status the screens show for it.
import type { ExceptionRecord, ExceptionResolution } from '../model/document.ts';
import { uniqueId } from '../checkIn/uniqueId.ts';

export interface ResolutionChoice {
  button: string;
  toStatus: 'Explained' | 'Approved';
  action: string;
}

const TANK_VARIANCE_CHOICES: ResolutionChoice[] = [
  { button: 'Record review', toStatus: 'Explained', action: 'Record tank variance review' },
  { button: 'Accept adjustment control', toStatus: 'Approved', action: 'Accept tank variance adjustment control' },
];
const GENERIC_CHOICES: ResolutionChoice[] = [
  { button: 'Explained', toStatus: 'Explained', action: 'Mark Explained' },
  { button: 'Approved', toStatus: 'Approved', action: 'Mark Approved' },
];

export function resolutionChoices(kind: string): ResolutionChoice[] {
  return kind === 'tank_variance' ? TANK_VARIANCE_CHOICES : GENERIC_CHOICES;
}

/** The exception moved to the resolution's status, with the resolution appended. */
export function resolveException(exception: ExceptionRecord, resolution: ExceptionResolution): ExceptionRecord {
  const resolutions = Array.isArray(exception.resolutions) ? exception.resolutions : [];
  return { ...exception, status: resolution.toStatus, updatedAt: resolution.at, resolutions: [...resolutions, resolution] };
}

/** The resolution of a choice: "res-" + the time in milliseconds, the typed reason or "Reviewed". */
export function buildResolution(exception: ExceptionRecord, choice: ResolutionChoice, by: string, at: string, reasonText: string): ExceptionResolution {
  const base = `res-${Date.parse(at)}`;
  return {
    id: uniqueId(base, Array.isArray(exception.resolutions) ? exception.resolutions : []),
    at,
    by,
    action: choice.action,
    reason: reasonText.trim() || 'Reviewed',
    toStatus: choice.toStatus,
  };
}

export function shownExceptionStatus(exception: Pick<ExceptionRecord, 'kind' | 'status'>): string {
  if (exception.kind === 'tank_variance') {
    if (exception.status === 'Explained') return 'Reviewed';
    if (exception.status === 'Approved') return 'Adjustment accepted';
  }
  return exception.status;
}
