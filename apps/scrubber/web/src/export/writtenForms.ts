// The other ways a value is written: a person as "MOKOENA, Thandiwe", "T. Mokoena" or
// by the surname alone where it is distinctive; an organisation without its legal
// form ("Karoo Vleis" for "Karoo Vleis (Pty) Ltd"). Words run together, hyphenated or
// joined by "_" ("Karoo-Vleis", "karoovleis", "thandiwe_mokoena") are matched by the
// replacer's word pattern itself; numbers in any grouping by its digit pattern.
import { isStopListed } from '../detection/stopList.ts';
import type { EntityType } from '../vault/entityTypes.ts';

const PERSON_TYPES: ReadonlySet<EntityType> = new Set(['Person', 'Director', 'Employee']);
const ORGANISATION_TYPES: ReadonlySet<EntityType> = new Set(['Client', 'Company', 'Supplier', 'Customer']);
const CONNECTORS: ReadonlySet<string> = new Set(['de', 'du', 'van', 'der', 'den', 'la', 'le', 'of', '&', 'and', 'en']);
const LEGAL_FORM = /\s*(?:\(?\s*pty\.?\s*\)?\s*ltd\.?|\(?proprietary\)?\s+limited|ltd\.?|limited|npc|inc\.?|cc)\s*$/i;

// Surnames that are also everyday words say too little alone.
const EVERYDAY_WORDS: ReadonlySet<string> = new Set([
  'king', 'brown', 'white', 'black', 'green', 'young', 'rose', 'may', 'love', 'hope', 'grace', 'bank', 'cash', 'price',
  'cost', 'sale', 'sales', 'west', 'east', 'north', 'south', 'hill', 'wood', 'stone', 'field', 'bond', 'page', 'cook',
  'baker', 'mason', 'bishop', 'short', 'long', 'little', 'small', 'rich', 'gold', 'silver', 'summer', 'winter', 'day',
  'march', 'april', 'june', 'july', 'august', 'trust', 'family', 'farm', 'group', 'total', 'balance',
]);

/** A single word that names someone on its own: 4 letters or more, no everyday word, no accounting term. */
export function isDistinctiveWord(word: string): boolean {
  const lower = word.toLowerCase();
  return /^\p{L}[\p{L}'’-]{3,}$/u.test(word) && !EVERYDAY_WORDS.has(lower) && !CONNECTORS.has(lower) && !isStopListed(word);
}

/** The surname with the connector words before it ("van der Merwe"). */
function surnameOf(words: readonly string[]): string[] {
  let start = words.length - 1;
  while (start > 1 && CONNECTORS.has(words[start - 1]!.toLowerCase())) start--;
  return words.slice(start);
}

/** The other written forms of one value (never the value itself). */
export function writtenForms(type: EntityType, value: string): string[] {
  const forms = new Set<string>();
  const trimmed = value.trim();
  if (PERSON_TYPES.has(type)) {
    const words = trimmed.split(/\s+/);
    if (words.length >= 2 && words.every((word) => /\p{L}/u.test(word))) {
      const surname = surnameOf(words);
      const given = words.slice(0, words.length - surname.length);
      const last = surname.join(' ');
      forms.add(`${last}, ${given.join(' ')}`);
      forms.add(`${last} ${given.join(' ')}`);
      forms.add(`${given[0]!} ${last}`);
      forms.add(`${given[0]![0]!}. ${last}`);
      forms.add(`${given[0]![0]!} ${last}`);
      forms.add(`${last}, ${given[0]![0]!}.`);
      forms.add(`${last} ${given[0]![0]!}`);
      if (given.length > 1) forms.add(`${given.map((word) => `${word[0]!}.`).join(' ')} ${last}`);
      if (isDistinctiveWord(surname.at(-1)!)) forms.add(last);
    }
  } else if (ORGANISATION_TYPES.has(type)) {
    const core = trimmed.replace(LEGAL_FORM, '').trim();
    if (core !== trimmed && core !== '' && !isStopListed(core) && (core.includes(' ') ? core.length >= 5 : isDistinctiveWord(core))) forms.add(core);
  }
  forms.delete(trimmed);
  return [...forms];
}
