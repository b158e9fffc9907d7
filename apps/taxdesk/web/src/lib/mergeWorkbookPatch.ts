// How an edit of part of the workbook is laid over the workbook: records merge member
// by member, everything else (lists included) replaces what was there.
import { isPlainObject } from '../engine/workbook.ts';

export function mergeWorkbookPatch<T extends object>(target: T, patch: object): T {
  const merged: Record<string, unknown> = { ...(target as Record<string, unknown>) };
  for (const [name, value] of Object.entries(patch)) {
    if (isPlainObject(value)) {
      const base = merged[name];
      merged[name] = mergeWorkbookPatch(isPlainObject(base) ? base : {}, value);
    } else {
      merged[name] = value;
    }
  }
  return merged as T;
}
