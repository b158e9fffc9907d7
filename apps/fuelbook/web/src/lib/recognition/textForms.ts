// The forms in which handwriting readings are compared: normalised, compact and
// digit-folded text, and a similarity from the edit distance.

const CYRILLIC_CAPITALS: Record<string, string> = {
  А: 'A', В: 'B', С: 'C', Е: 'E', Н: 'H', К: 'K', М: 'M', О: 'O', Р: 'P', Т: 'T', Х: 'X', У: 'Y',
};

/** NFKC, upper case, Cyrillic look-alike capitals as Latin, single spaces, trimmed. */
export function normalizeReading(text: string): string {
  return text
    .normalize('NFKC')
    .toUpperCase()
    .replace(/[АВСЕНКМОРТХУ]/g, (c) => CYRILLIC_CAPITALS[c])
    .replace(/\s+/g, ' ')
    .trim();
}

/** Only A–Z and 0–9 of the normalised text. */
export function compactForm(text: string): string {
  return normalizeReading(text).replace(/[^A-Z0-9]/g, '');
}

/** The compact form with the letters that stand for digits as those digits. */
export function digitFoldedForm(text: string): string {
  return compactForm(text).replace(/[OQ]/g, '0').replace(/[IL]/g, '1').replace(/S/g, '5').replace(/B/g, '8');
}

/** O and Q as 0, I and L as 1: the folding of dates, times and numbers. */
export function foldZeroOne(text: string): string {
  return text.replace(/[OQ]/g, '0').replace(/[IL]/g, '1');
}

export function levenshtein(a: string, b: string): number {
  if (a === b) return 0;
  let previous = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i += 1) {
    const current = [i];
    for (let j = 1; j <= b.length; j += 1) {
      current[j] = Math.min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    previous = current;
  }
  return previous[b.length];
}

/** 1 − distance / longer length, in 0..1. */
export function similarity(a: string, b: string): number {
  const s = 1 - levenshtein(a, b) / Math.max(1, a.length, b.length);
  return Math.min(1, Math.max(0, s));
}
