// What a leak of one value looks like in a written package: the value in any case,
// XML-escaped or not, split across formatting runs or percent-encoded; a number in
// any grouping of its digits; a phone in its national and +27 forms.
import JSZip from 'jszip';
import type { EntityType } from '../../vault/entityTypes.ts';
import { percentDecoded } from '../../scan/cellText.ts';
import { xmlUnescape } from '../verify.ts';

const DIGIT_TYPES: ReadonlySet<EntityType> = new Set(['IDNumber', 'VATNumber', 'TaxNumber', 'BankAccount', 'Phone']);
const SEPARATORS = '[\\s\\-./()]{0,3}';

/** The forms a text can carry a value in: as written, unescaped, tags removed (runs joined), percent-decoded. */
function readings(part: string): string[] {
  const unescaped = xmlUnescape(part);
  const untagged = xmlUnescape(part.replace(/<[^>]*>/g, ''));
  // Header and footer codes ("&RMokoena") set apart from the text they run into.
  const uncoded = unescaped.replace(/&(?:"[^"]*"|K[0-9A-Fa-f]{6}|\d+|[LCRBIUESXYPNDTFAZGH])/g, ' ');
  return [part, unescaped, untagged, percentDecoded(unescaped), uncoded];
}

function pattern(value: string, type: EntityType): RegExp {
  if (DIGIT_TYPES.has(type)) {
    let digits = value.replace(/\D/g, '');
    let lead = '';
    if (type === 'Phone' && digits.startsWith('0')) {
      digits = digits.slice(1);
      lead = `(?:\\+\\s?27|0027|0)${SEPARATORS}`;
    }
    return new RegExp(`(?<!\\d)${lead}${digits.split('').join(SEPARATORS)}(?!\\d)`);
  }
  const words = value.trim().split(/\s+/).map((word) => word.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&'));
  return new RegExp(`(?<![A-Za-z0-9])${words.join('[\\s_]+')}(?![A-Za-z0-9])`, 'i');
}

/** The parts of the package (and the texts given by name) that still hold the value in any of its forms. */
export async function leaksOf(value: string, type: EntityType, packageBytes: Uint8Array | null, texts: Record<string, string> = {}): Promise<string[]> {
  const search = pattern(value, type);
  const found: string[] = [];
  if (packageBytes) {
    const zip = await JSZip.loadAsync(packageBytes);
    for (const entry of Object.values(zip.files)) {
      if (entry.dir) continue;
      const text = await entry.async('string');
      if (readings(text).some((reading) => search.test(reading))) found.push(entry.name);
    }
  }
  for (const [name, text] of Object.entries(texts)) if (readings(text).some((reading) => search.test(reading))) found.push(name);
  return found;
}
