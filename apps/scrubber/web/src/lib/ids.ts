// Identifiers: random UUIDs where the page's crypto facility offers them, else a
// time-based fallback of the same role.

function uuid(): string | undefined {
  const c = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  return typeof c?.randomUUID === 'function' ? c.randomUUID() : undefined;
}

/** A project's id: a UUID, else "proj-" and the time in milliseconds. */
export function newProjectId(now: number = Date.now()): string {
  return uuid() ?? `proj-${now}`;
}

/** A mapping entry's id: a UUID, else "id-", the milliseconds, "-" and up to 8 base-36 characters. */
export function newEntryId(now: number = Date.now()): string {
  return uuid() ?? `id-${now}-${Math.random().toString(36).slice(2, 10)}`;
}

/** "run-" and the local date and time as YYYYMMDD-HHMMSS. */
export function makeRunId(at: Date = new Date()): string {
  const two = (n: number) => String(n).padStart(2, '0');
  const date = `${String(at.getFullYear()).padStart(4, '0')}${two(at.getMonth() + 1)}${two(at.getDate())}`;
  return `run-${date}-${two(at.getHours())}${two(at.getMinutes())}${two(at.getSeconds())}`;
}
