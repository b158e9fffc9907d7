// The canonical JSON text every stored review, sign-off and VAT201 record is compared
// through: absent members dropped, non-finite numbers as null, record keys in the
// Unicode root collation order and no white space. A stored fingerprint only matches a
// live one when both sides write exactly these characters, so the order must never
// follow the machine's locale.

import { remember } from './remember.ts';

// 'und' names the root locale; engines that do not offer it by that name fall through
// to English, whose collation is the root collation untailored. Never the default
// locale: a Turkish or Lithuanian machine would order keys differently.
export const ROOT_COLLATOR = new Intl.Collator(['und', 'en'], { usage: 'sort', sensitivity: 'variant' });

/** The locale-aware comparison of texts the claim engine sorts by. */
export const compareText = (a: string, b: string): number => ROOT_COLLATOR.compare(a, b);

/** Comparison by UTF-16 code unit, where an order must not depend on collation. */
export const compareCodeUnits = (a: string, b: string): number => (a < b ? -1 : a > b ? 1 : 0);

// Records of one kind share their key set; the sorted order is worked out once per set.
// Records of one kind share their key list; its sorted order (each key with its JSON
// text) is worked out once. Lists are matched element by element among the few seen at
// each length, which is cheaper than joining them into a look-up text.
interface KeyOrder {
  keys: string[];
  order: [string, string][];
}
const keyOrders = new Map<number, KeyOrder[]>();
const MAX_ORDERS_PER_LENGTH = 64;

function orderedKeys(keys: string[]): [string, string][] {
  let known = keyOrders.get(keys.length);
  if (!known) {
    known = [];
    keyOrders.set(keys.length, known);
  }
  search: for (const entry of known) {
    for (let i = 0; i < keys.length; i++) if (entry.keys[i] !== keys[i]) continue search;
    return entry.order;
  }
  const order = keys.slice().sort(compareText).map((k): [string, string] => [k, JSON.stringify(k)]);
  if (known.length >= MAX_ORDERS_PER_LENGTH) known.shift();
  known.push({ keys: keys.slice(), order });
  return order;
}

function write(value: unknown): string {
  if (value === null) return 'null';
  switch (typeof value) {
    case 'string':
      return JSON.stringify(value);
    case 'boolean':
      return value ? 'true' : 'false';
    case 'number':
      // Shortest round-trip form: 3, 12.345, 0.30000000000000004, 1e+21.
      return Number.isFinite(value) ? JSON.stringify(value) : 'null';
    case 'object':
      break;
    default:
      return 'null';
  }
  if (Array.isArray(value)) {
    let text = '[';
    for (let i = 0; i < value.length; i++) {
      if (i > 0) text += ',';
      const element = value[i];
      text += element === undefined ? 'null' : write(element);
    }
    return text + ']';
  }
  const record = value as Record<string, unknown>;
  const present = Object.keys(record).filter((k) => record[k] !== undefined);
  let text = '{';
  let first = true;
  for (const [key, quoted] of orderedKeys(present)) {
    if (!first) text += ',';
    first = false;
    text += quoted + ':' + write(record[key]);
  }
  return text + '}';
}

/** The canonical JSON text of any value. */
export function stableStringify(value: unknown): string {
  return value === undefined ? 'null' : write(value);
}

// Stored records (review events and their snapshots) are never changed once written, and
// the same objects are compared again after every edit: their texts are kept.
const storedTexts = new WeakMap<object, string>();

/** The canonical text of a stored, never-changed value, worked out once per object. */
export function storedCanonicalText(value: unknown): string {
  if (typeof value !== 'object' || value === null) return stableStringify(value);
  return remember(storedTexts, value, () => stableStringify(value));
}

/**
 * The canonical text of a record whose member values are given as canonical texts
 * already: the same characters stableStringify writes for the record itself.
 */
export function canonicalRecordOfTexts(texts: Record<string, string>): string {
  let text = '{';
  let first = true;
  for (const [key, quoted] of orderedKeys(Object.keys(texts))) {
    if (!first) text += ',';
    first = false;
    text += quoted + ':' + texts[key];
  }
  return text + '}';
}

/** "{tag}:{canonical JSON}", the form every stored fingerprint takes. */
export function fingerprintOf(tag: string, value: unknown): string {
  return `${tag}:${stableStringify(value)}`;
}
