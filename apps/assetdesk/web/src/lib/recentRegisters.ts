// The registers opened recently on this machine, newest first, kept in the web view's
// local storage. An older form of the list held only the paths; it is read once and
// copied into the current form.
export const RECENT_KEY = 'tolvar.adk.recentRegisters.v2';
export const RECENT_KEY_V1 = 'tolvar.adk.recentRegisters.v1';

export interface RecentRegister {
  path: string;
  openedAt: string | null;
}

type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

function isoTime(value: unknown): string | null {
  if (typeof value !== 'string' && typeof value !== 'number') return null;
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? null : time.toISOString();
}

function write(storage: StorageLike, list: RecentRegister[]): void {
  try {
    storage.setItem(RECENT_KEY, JSON.stringify(list));
  } catch {
    // The list is a convenience: a failed write is dropped.
  }
}

function fromV2(value: unknown): RecentRegister[] {
  const seen = new Set<string>();
  const list: RecentRegister[] = [];
  for (const item of value as unknown[]) {
    if (typeof item !== 'object' || item === null) continue;
    const path = (item as { path?: unknown }).path;
    if (typeof path !== 'string' || !path.trim() || seen.has(path)) continue;
    seen.add(path);
    list.push({ path, openedAt: isoTime((item as { openedAt?: unknown }).openedAt) });
  }
  return list;
}

function fromV1(storage: StorageLike): RecentRegister[] {
  const text = storage.getItem(RECENT_KEY_V1);
  if (text === null) return [];
  const value: unknown = JSON.parse(text);
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const list: RecentRegister[] = [];
  for (const item of value) {
    if (typeof item !== 'string' || !item.trim() || seen.has(item)) continue;
    seen.add(item);
    list.push({ path: item, openedAt: null });
  }
  write(storage, list);
  return list;
}

export function readRecentRegisters(storage: StorageLike | null): RecentRegister[] {
  if (!storage) return [];
  try {
    const text = storage.getItem(RECENT_KEY);
    if (text !== null) {
      const value: unknown = JSON.parse(text);
      if (Array.isArray(value)) return fromV2(value);
    }
    return fromV1(storage);
  } catch {
    return [];
  }
}

export function noteRecentRegister(storage: StorageLike | null, path: string, at: Date | string = new Date()): RecentRegister[] {
  if (!storage) return [];
  const list = [{ path, openedAt: isoTime(at instanceof Date ? at.toISOString() : at) }, ...readRecentRegisters(storage).filter((r) => r.path !== path)];
  write(storage, list);
  return list;
}

export function forgetRecentRegister(storage: StorageLike | null, path: string): RecentRegister[] {
  if (!storage) return [];
  const list = readRecentRegisters(storage).filter((r) => r.path !== path);
  write(storage, list);
  return list;
}

export function localStore(): StorageLike | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}
