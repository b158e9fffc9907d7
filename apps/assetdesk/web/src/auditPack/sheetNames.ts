// Worksheet names from class names: Excel's forbidden characters as spaces, at most
// 31 characters, and distinct without regard to case.
const MAX = 31;

export function sheetNameBase(name: string, index: number): string {
  const cleaned = name.replace(/[\\/?*[\]:]/g, ' ').replace(/\s+/g, ' ').trim().slice(0, MAX).trim();
  return cleaned === '' ? `Class ${index}` : cleaned;
}

/** The name, or the name with " (2)", " (3)" … when `used` already holds it. */
export function uniqueSheetName(base: string, used: Set<string>): string {
  let name = base;
  for (let n = 2; used.has(name.toLowerCase()); n++) {
    const suffix = ` (${n})`;
    name = `${base.slice(0, MAX - suffix.length)}${suffix}`;
  }
  used.add(name.toLowerCase());
  return name;
}
