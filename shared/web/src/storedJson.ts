// A stored document as a state file holds it: parsed JSON, nothing more assumed. Each
// program's reader narrows these values once, where the document enters the page.

export type StoredJson = null | boolean | number | string | StoredJson[] | StoredRecord;

/** A stored record; a member it does not hold reads as undefined. */
export type StoredRecord = { [member: string]: StoredJson };

/** A member as read from a stored record: any stored value, or absent. */
export type StoredMember = StoredJson | undefined;

/** Any record, a list included (a list's members read as absent by name). */
export const isStoredObject = (value: StoredMember): value is StoredRecord | StoredJson[] => typeof value === 'object' && value !== null;

/** A record that is not a list. */
export const isStoredRecord = (value: StoredMember): value is StoredRecord => isStoredObject(value) && !Array.isArray(value);

export const isNonEmptyText = (value: StoredMember): value is string => typeof value === 'string' && value !== '';

export const finiteNumber = (value: StoredMember): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
