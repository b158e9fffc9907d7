// JSON.stringify(value, null, 2) written piece by piece: the pieces joined are that
// text exactly, and no piece is much longer than asked, so a report of tens of
// millions of characters is never held whole. Containers whose values are all plain
// (a warning, a location) are written in one step; the others are walked. A list given
// as a JsonSequence is drawn item by item as it is written, so a report can name the
// records it lists without gathering them into an array first.

const GAP = '  ';
// A container of more values than this is walked even when they are all plain, so a
// long list of texts is cut into pieces too.
const MOST_WRITTEN_AT_ONCE = 256;

/**
 * A list drawn item by item while it is written: `draw` must give the same items each
 * time it is called. JSON.stringify writes it as the array of its items.
 */
export class JsonSequence {
  constructor(readonly draw: () => Iterable<unknown>) {}

  toJSON(): unknown[] {
    return Array.from(this.draw());
  }
}

type Container = Record<string, unknown> | unknown[] | JsonSequence;

/** The value JSON.stringify writes for `value` under `key` (its toJSON's, when it has one). */
function resolved(value: unknown, key: string): unknown {
  if (value instanceof JsonSequence) return value;
  if (value !== null && typeof value === 'object' && typeof (value as { toJSON?: unknown }).toJSON === 'function') {
    return (value as { toJSON(key: string): unknown }).toJSON(key);
  }
  return value;
}

function isContainer(value: unknown): value is Container {
  return (
    value !== null &&
    typeof value === 'object' &&
    !(value instanceof Number || value instanceof String || value instanceof Boolean)
  );
}

/** The text of a short container none of whose values is a container; undefined otherwise. */
function flatText(node: Container, indent: string): string | undefined {
  if (node instanceof JsonSequence) return undefined;
  const inner = indent + GAP;
  let text = '';
  if (Array.isArray(node)) {
    if (node.length === 0) return '[]';
    if (node.length > MOST_WRITTEN_AT_ONCE) return undefined;
    for (let i = 0; i < node.length; i++) {
      const item = resolved(node[i], String(i));
      if (isContainer(item)) return undefined;
      text += (i === 0 ? '[\n' : ',\n') + inner + (JSON.stringify(item) ?? 'null');
    }
    return `${text}\n${indent}]`;
  }
  const keys = Object.keys(node);
  if (keys.length > MOST_WRITTEN_AT_ONCE) return undefined;
  for (const key of keys) {
    const item = resolved(node[key], key);
    if (isContainer(item)) return undefined;
    const written = JSON.stringify(item);
    if (written === undefined) continue;
    text += (text === '' ? '{\n' : ',\n') + inner + JSON.stringify(key) + ': ' + written;
  }
  return text === '' ? '{}' : `${text}\n${indent}}`;
}

/**
 * The pieces of JSON.stringify(value, null, 2), each at least `pieceChars` long but the
 * last, and longer only by one plain value or container. `value` must be an object or
 * an array without cycles.
 */
export function* jsonTextPieces(value: object, pieceChars: number): Generator<string, void, undefined> {
  let parts: string[] = [];
  let size = 0;
  const put = (text: string) => {
    parts.push(text);
    size += text.length;
  };
  const take = () => {
    const piece = parts.join('');
    parts = [];
    size = 0;
    return piece;
  };

  function* item(node: unknown, indent: string): Generator<string, void, undefined> {
    if (!isContainer(node)) {
      put(JSON.stringify(node) ?? 'null');
      return;
    }
    const flat = flatText(node, indent);
    if (flat !== undefined) {
      put(flat);
      return;
    }
    const inner = indent + GAP;
    if (Array.isArray(node) || node instanceof JsonSequence) {
      let i = 0;
      for (const child of Array.isArray(node) ? node : node.draw()) {
        put((i === 0 ? '[\n' : ',\n') + inner);
        yield* item(resolved(child, String(i)), inner);
        i++;
        if (size >= pieceChars) yield take();
      }
      put(i === 0 ? '[]' : `\n${indent}]`);
      return;
    }
    let first = true;
    for (const key of Object.keys(node)) {
      const child = resolved(node[key], key);
      if (!isContainer(child) && JSON.stringify(child) === undefined) continue;
      put((first ? '{\n' : ',\n') + inner + JSON.stringify(key) + ': ');
      first = false;
      yield* item(child, inner);
      if (size >= pieceChars) yield take();
    }
    put(`\n${indent}}`);
  }

  yield* item(resolved(value, ''), '');
  if (size > 0) yield take();
}
