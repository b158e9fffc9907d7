// Words of names: connector words ("van der", "&"), name tokens of company names and
// the shape of a person's name.

export const CONNECTOR_WORDS: ReadonlySet<string> = new Set(['de', 'du', 'van', 'der', 'den', 'la', 'le', 'of', '&', 'and', 'en']);

export const isConnector = (word: string) => CONNECTOR_WORDS.has(word.toLowerCase());

/** A token without its opening brackets and quotation marks and its closing punctuation. */
export function cleanToken(token: string): string {
  return token.replace(/^[(“"'‘[]+/, '').replace(/[,;:)”"'’\]]+$/, '');
}

const NAME_TOKEN = /^[A-Z0-9][\w&'’.\-]*$/;

export function isNameToken(token: string): boolean {
  const cleaned = cleanToken(token);
  return cleaned !== '' && (isConnector(cleaned) || NAME_TOKEN.test(cleaned));
}

const PERSON_WORD = /^[A-Z][a-zA-Z'’.\-]*$/;
const INITIAL = /^[A-Z]\.?$/;

/** One to five words, each capitalised, a connector word or an initial. */
export function isPersonName(text: string): boolean {
  const words = text.split(/\s+/).filter((word) => word !== '');
  if (words.length < 1 || words.length > 5) return false;
  return words.every((word) => PERSON_WORD.test(word) || isConnector(word) || INITIAL.test(word));
}
