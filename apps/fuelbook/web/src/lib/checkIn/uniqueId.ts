// Ids made from a readable base: the base itself when free, else base-2, base-3, …

export function uniqueId(base: string, taken: Iterable<{ id: string }>): string {
  const ids = new Set<string>();
  for (const item of taken) ids.add(item.id);
  if (!ids.has(base)) return base;
  for (let n = 2; ; n += 1) {
    const candidate = `${base}-${n}`;
    if (!ids.has(candidate)) return candidate;
  }
}
