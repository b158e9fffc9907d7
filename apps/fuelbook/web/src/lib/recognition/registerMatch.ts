// A handwritten code matched against a company register (assets, activities,
// operators, locations), by code or by name; inactive entries only with a penalty.
import { compactForm, digitFoldedForm, levenshtein, normalizeReading, similarity } from './textForms.ts';
import type { Alternative, ParsedField, RegisterEntry } from './parsedField.ts';

const INACTIVE_FACTOR = 0.72;

interface Candidate {
  code: string;
  score: number;
  source: string;
  active: boolean;
}

function candidateOf(reading: string, entry: RegisterEntry): Candidate | null {
  const [compact, folded] = [compactForm(reading), digitFoldedForm(reading)];
  const code = {
    distance: Math.min(levenshtein(compact, compactForm(entry.code)), levenshtein(folded, digitFoldedForm(entry.code))),
    similarity: similarity(folded, digitFoldedForm(entry.code)),
    limit: Math.max(1, Math.floor(0.4 * compactForm(entry.code).length)),
  };
  const nameCompact = compactForm(entry.name);
  const name = {
    distance: levenshtein(compact, nameCompact),
    similarity: similarity(compact, nameCompact),
    limit: Math.max(1, Math.floor(0.34 * nameCompact.length)),
  };
  const byCode = code.similarity >= name.similarity;
  const chosen = byCode ? code : name;
  if (chosen.distance > chosen.limit) return null;
  return {
    code: entry.code,
    score: chosen.similarity * (entry.active ? 1 : INACTIVE_FACTOR),
    source: !entry.active ? 'historical register' : byCode ? 'active register code' : 'active register name',
    active: entry.active,
  };
}

export interface RegisterMatchOptions {
  /** Keep a well-formed code that the register does not hold (asset codes). */
  keepUnknownCode?: boolean;
}

export function matchRegister(raw: string, register: readonly RegisterEntry[], options: RegisterMatchOptions = {}): ParsedField {
  const sorted = register
    .map((entry) => candidateOf(raw, entry))
    .filter((c): c is Candidate => c !== null)
    .sort((a, b) => b.score - a.score);
  const candidates = sorted.filter((c, i) => sorted.findIndex((o) => o.code === c.code) === i);
  const alternatives: Alternative[] = candidates.slice(0, 3).map((c) => ({ value: c.code, score: c.score, source: c.source }));
  const best = candidates[0];
  const b = best?.score ?? 0;
  const m = b - (candidates[1]?.score ?? 0);
  if (best && b >= 0.65 && m >= 0.08) {
    return {
      value: best.code,
      confidence: Math.min(1, 0.94 * b + Math.min(0.06, m)),
      alternatives,
      warnings: best.active ? [] : ['The closest register match is inactive and needs review.'],
      exact: b === 1 && best.active,
    };
  }
  if (best && b >= 0.45 && m >= 0.15) {
    return {
      value: best.code,
      confidence: 0.7 * b,
      alternatives,
      warnings: [`Read as ${best.code} from a partial match — check it against the paper sheet.`],
      exact: false,
    };
  }
  const normalized = normalizeReading(raw);
  return {
    value: options.keepUnknownCode && /^[A-Z0-9-]{2,16}$/.test(normalized) ? normalized : null,
    confidence: best ? b : 0.35,
    alternatives,
    warnings: [
      best ? 'The handwritten value did not match one register entry strongly enough.' : 'The handwritten value was not found in the configured register.',
    ],
    exact: false,
  };
}
