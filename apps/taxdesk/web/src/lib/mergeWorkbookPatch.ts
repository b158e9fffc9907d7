// How an edit of part of the workbook is laid over the workbook: records merge member
// by member, everything else (lists included) replaces what was there. A patch that
// changes nothing gives back the record it was laid over.
import { isPlainObject } from '../engine/workbook.ts';

export function mergeWorkbookPatch<T extends object>(target: T, patch: object): T {
  const merged: Record<string, unknown> = { ...(target as Record<string, unknown>) };
  let changed = false;
  for (const [name, value] of Object.entries(patch)) {
    const base = merged[name];
    const next = isPlainObject(value) ? mergeWorkbookPatch(isPlainObject(base) ? base : {}, value) : value;
    if (!Object.is(next, base) || !(name in merged)) changed = true;
    merged[name] = next;
  }
  return changed ? (merged as T) : target;
}
