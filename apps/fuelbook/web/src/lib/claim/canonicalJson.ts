// The canonical JSON text every stored review, sign-off and VAT201 record is compared
// through: absent members dropped, non-finite numbers as null, record keys in the
// Unicode root collation order and no white space. A stored fingerprint only matches a
// live one when both sides write exactly these characters, so the order must never
// follow the machine's locale.

// 'und' names the root locale; engines that do not offer it by that name fall through
// to English, whose collation is the root collation untailored. Never the default
// locale: a Turkish or Lithuanian machine would order keys differently.
export const ROOT_COLLATOR = new Intl.Collator(['und', 'en'], { usage: 'sort', sensitivity: 'variant' });

/** The locale-aware comparison of texts the claim engine sorts by. */
export const compareText = (a: string, b: string): number => ROOT_COLLATOR.compare(a, b);

/** Comparison by UTF-16 code unit, where an order must not depend on collation. */
export const compareCodeUnits = (a: string, b: string): number => (a < b ? -1 : a > b ? 1 : 0);

// Records of one kind share their key set; the sorted order is worked out once per set.
const keyOrders = new Map<string, string[]>();
const MAX_KEY_ORDERS = 4096;

function orderedKeys(keys: string[]): string[] {
  const id = keys.join('\u0000');
  let order = keyOrders.get(id);
  if (!order) {
    order = keys.slice().sort(compareText);
    if (keyOrders.size >= MAX_KEY_ORDERS) keyOrders.clear();
    keyOrders.set(id, order);
  }
  return order;
}

function write(value: unknown, out: string[]): void {
  if (value === null) {
    out.push('null');
    return;
  }
  switch (typeof value) {
    case 'string':
      out.push(JSON.stringify(value));
      return;
    case 'boolean':
      out.push(value ? 'true' : 'false');
      return;
    case 'number':
      // Shortest round-trip form: 3, 12.345, 0.30000000000000004, 1e+21.
      out.push(Number.isFinite(value) ? JSON.stringify(value) : 'null');
      return;
    case 'object':
      break;
    default:
      out.push('null');
      return;
  }
  if (Array.isArray(value)) {
    out.push('[');
    for (let i = 0; i < value.length; i++) {
      if (i > 0) out.push(',');
      const element = value[i];
      if (element === undefined) out.push('null');
      else write(element, out);
    }
    out.push(']');
    return;
  }
  const record = value as Record<string, unknown>;
  const present = Object.keys(record).filter((k) => record[k] !== undefined);
  out.push('{');
  let first = true;
  for (const key of orderedKeys(present)) {
    if (!first) out.push(',');
    first = false;
    out.push(JSON.stringify(key), ':');
    write(record[key], out);
  }
  out.push('}');
}

/** The canonical JSON text of any value. */
export function stableStringify(value: unknown): string {
  const out: string[] = [];
  if (value === undefined) return 'null';
  write(value, out);
  return out.join('');
}

/** "{tag}:{canonical JSON}", the form every stored fingerprint takes. */
export function fingerprintOf(tag: string, value: unknown): string {
  return `${tag}:${stableStringify(value)}`;
}
