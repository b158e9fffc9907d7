// A company document as JSON text, each unchanged record written once. The document
// changes by replacement (every change makes new records and keeps the others as
// they were), so the text of a record already saved is kept by identity and reused:
// an autosave of a document of tens of thousands of movements writes only the
// records the change made, then joins the texts. The result is exactly
// JSON.stringify(doc).
//
// A record whose text is kept is frozen with everything inside it: a record changed
// in place after it was saved would otherwise be saved again with its old text, so
// such a change fails at once instead (modules run in strict mode).

const kept = new WeakMap<object, string>();

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return false;
  const proto = Object.getPrototypeOf(value);
  return (proto === Object.prototype || proto === null) && typeof (value as { toJSON?: unknown }).toJSON !== 'function';
}

function isPlainArray(value: unknown): value is unknown[] {
  return Array.isArray(value) && Object.getPrototypeOf(value) === Array.prototype && typeof (value as { toJSON?: unknown }).toJSON !== 'function';
}

function deepFreeze(value: unknown): void {
  if (value === null || typeof value !== 'object' || Object.isFrozen(value)) return;
  Object.freeze(value);
  for (const key of Object.keys(value)) deepFreeze((value as Record<string, unknown>)[key]);
}

// A record (an element of one of the document's lists, or one of its top-level
// objects): written by the engine once, then kept.
function recordText(value: unknown): string | undefined {
  if (!isPlainObject(value) && !isPlainArray(value)) return JSON.stringify(value);
  const known = kept.get(value);
  if (known !== undefined) return known;
  const text = JSON.stringify(value);
  deepFreeze(value);
  kept.set(value, text);
  return text;
}

// One of the document's lists: its records' texts joined. The list itself is kept too
// (an unchanged list is reused whole).
function listText(list: unknown[]): string {
  const known = kept.get(list);
  if (known !== undefined) return known;
  const parts = new Array<string>(list.length);
  for (let i = 0; i < list.length; i++) parts[i] = recordText(list[i]) ?? 'null';
  const text = `[${parts.join(',')}]`;
  Object.freeze(list);
  kept.set(list, text);
  return text;
}

/** The document's JSON text, the same as JSON.stringify(doc). */
export function documentText(doc: unknown): string {
  if (!isPlainObject(doc)) return JSON.stringify(doc);
  const members: string[] = [];
  for (const key of Object.keys(doc)) {
    const value = doc[key];
    const text = isPlainArray(value) ? listText(value) : recordText(value);
    if (text !== undefined) members.push(`${JSON.stringify(key)}:${text}`);
  }
  return `{${members.join(',')}}`;
}
