// Stored members the reader could not take as their fields declare (a text that is a
// number, a list that is a word, a list of texts holding other values, a member that is
// absent): the typed record holds the narrowed form, and the stored value is kept here,
// beside the document, so that a save writes it back while the user has not changed
// the member. A member the user changed is saved as it now stands and its kept value
// dropped.
import type { StoredText } from './records.ts';
import { isStoredRecord, type StoredJson, type StoredMember, type StoredRecord } from '@tolvar/web/storedJson.ts';

/** The stored value (undefined when the member was absent) and the form the reader gave the record instead. */
export interface KeptMember {
  original: StoredJson | undefined;
  /** What the typed record holds instead; undefined leaves the member out. */
  narrowed: StoredJson | undefined;
}

/** Kept members by path: member names and list entries ("clients/c-1/periods/p-3/notes"). */
export type KeptMembers = ReadonlyMap<string, KeptMember>;

export const NO_KEPT_MEMBERS: KeptMembers = new Map();

/**
 * Each list entry's step in a path: its id when that is a text no other entry of the
 * list holds, else its position ("#2"), so that entries without a usable id are still told apart.
 */
export function entrySteps(entries: readonly StoredMember[]): string[] {
  const ids = entries.map(idOf);
  const counts = new Map<string, number>();
  for (const id of ids) if (id !== null) counts.set(id, (counts.get(id) ?? 0) + 1);
  return ids.map((id, index) => (id !== null && counts.get(id) === 1 ? encodeURIComponent(id) : `#${index}`));
}

const idOf = (entry: StoredMember): string | null => (isStoredRecord(entry) && typeof entry.id === 'string' && entry.id !== '' ? entry.id : null);

export const memberPath = (parent: string, member: string) => (parent === '' ? member : `${parent}/${member}`);

/** Records what the reader narrowed; one per document read. */
export class MemberKeeper {
  readonly kept = new Map<string, KeptMember>();

  /** The narrowed form, with the stored value kept when the two differ. */
  narrowed<T extends StoredMember>(path: string, original: StoredMember, narrowed: T): T {
    if (!sameJson(original, narrowed)) this.kept.set(path, { original, narrowed });
    return narrowed;
  }

  /**
   * A text member: a text, or a figure or flag as it stands (the working paper shows those
   * as written); absent, null, a list or a record, the empty text.
   */
  text(path: string, original: StoredMember): StoredText {
    const shown = typeof original === 'string' || typeof original === 'number' || typeof original === 'boolean';
    return shown ? original : this.narrowed(path, original, '');
  }

  /** A list of texts: the texts in order, other entries left out; no list at all reads as empty. */
  texts(path: string, original: StoredMember): string[] {
    const texts = Array.isArray(original) ? original.filter((entry): entry is string => typeof entry === 'string') : [];
    return this.narrowed(path, original, texts);
  }
}

/** Equal as a save writes them (an absent member and an undefined one alike). */
function sameJson(a: StoredMember, b: StoredMember): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * The document a save writes: the store as JSON with each kept value back in place of
 * its member while the member still holds the reader's narrowed form, and the kept
 * members still owed (those of members the user changed, or that are gone, are dropped).
 */
export function storedDocument<T extends object>(store: T, kept: KeptMembers): { document: T | StoredJson; kept: KeptMembers } {
  // Nothing kept: the store is the document, without a copy (a busy client's store is megabytes).
  if (kept.size === 0) return { document: store, kept };
  const document = JSON.parse(JSON.stringify(store)) as StoredJson;
  const still = new Map<string, KeptMember>();
  for (const [path, member] of kept) {
    const { holder, last } = memberAt(document, path);
    if (holder === null || !sameJson(holder[last], member.narrowed)) continue;
    if (member.original === undefined) delete holder[last];
    else holder[last] = member.original;
    still.set(path, member);
  }
  return { document, kept: still };
}

/** The record holding the member a path names, and the member's name; null when the document no longer holds that record. */
export function memberAt(document: StoredJson, path: string): { holder: StoredRecord | null; last: string } {
  const steps = path.split('/');
  const last = steps.pop()!;
  return { holder: recordAt(document, steps), last };
}

function recordAt(document: StoredJson, steps: readonly string[]): StoredRecord | null {
  let here: StoredJson | undefined = document;
  for (const step of steps) {
    if (Array.isArray(here)) {
      const index = entrySteps(here).indexOf(step);
      here = index < 0 ? undefined : here[index];
    } else if (isStoredRecord(here)) {
      here = here[step];
    } else {
      return null;
    }
  }
  return isStoredRecord(here) ? here : null;
}
