// How an edit of part of the workbook is laid over the workbook: records merge member
// by member, everything else (lists included) replaces what was there. A patch that
// changes nothing gives back the record it was laid over.

// An edit of part of a record: any of its members, records as edits of their own;
// lists, and records that may be null, are given whole.
export type PatchOf<T> = {
  [Name in keyof T]?: T[Name] extends readonly unknown[] ? T[Name] : T[Name] extends object ? PatchOf<T[Name]> : T[Name];
};

type Members = Record<string, unknown>;

const isRecord = (value: unknown): value is Members => typeof value === 'object' && value !== null && !Array.isArray(value);

// `patch` is a `PatchOf<T>` where the caller has one; any record merges the same way.
export function mergeWorkbookPatch<T extends object>(target: T, patch: object): T {
  const merged: Members = { ...(target as Members) };
  let changed = false;
  for (const [name, value] of Object.entries(patch)) {
    const base = merged[name];
    const next = isRecord(value) ? mergeWorkbookPatch(isRecord(base) ? base : {}, value) : value;
    if (!Object.is(next, base) || !(name in merged)) changed = true;
    merged[name] = next;
  }
  return changed ? (merged as T) : target;
}
