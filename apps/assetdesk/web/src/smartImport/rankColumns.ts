// The column picker: every column of a sheet ranked for the field the user is
// correcting, with what each column reads as, and useful-life choices that must
// be refused outright.
import { cellText } from '../import/cellText.ts';
import { termUnitOfHeader } from '../import/depreciationTerms.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { hasAny, isDepreciationAmountHeader, norm } from './headerText.ts';

export type DataShape = 'mostly_blank' | 'mostly_dates' | 'mostly_numeric' | 'mixed' | 'mostly_text';
export interface RankedColumn {
  columnIndex: number;
  header: string;
  samples: string[];
  shape: DataShape;
  inferredField: string;
  score: number;
  recommended: boolean;
  refusal: string | null;
}

export const DATE_REFUSAL = 'This column contains dates. Dates can never be used as a useful life or depreciation rate.';
export const DEPRECIATION_REFUSAL = 'This column looks like a depreciation amount, not a useful life or rate.';
export const AMOUNT_REFUSAL = 'This column looks like a cost/book-value amount, not a useful life or rate.';

const isDate = (text: string) => /^\d{4}-\d{2}-\d{2}$/.test(text) || parseImportDate(text).ok && /[/-]/.test(text);
const isNumber = (text: string) => parseMoney(text.replace(/%/g, '')) !== null;
const MONTH_DIGITS = /(?:^| )(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec) ?\d{2,4}(?: |$)/;
const ACC_DEP = /(?:^| )(?:acc|accum)\w* (?:\w+ )?dep/;
const DEP_CHARGE = ['depr for the year', 'dep for the year', 'depreciation charge', 'depreciation for the year', 'depreciation expense', 'dep expense', 'depr charge', 'dep charge', 'monthly depreciation'];
const ACC_DEP_PHRASES = ['accumulated depreciation', 'acc dep', 'acc depr', 'accum dep', 'accumulated depr'];
const RATE_WORDS = ['dep rate', 'dep r', 'dep ra', 'depr', 'dep', 'depreciation rate', 'depreciation', 'rate', 'depresiasiekoers', 'waardeverminderingskoers', 'koers'];
const LIFE_WORDS = ['useful life', 'remaining useful life', 'rul', 'life', 'depreciation term', 'useful life years', 'nutsduur', 'term'];
const AMOUNT_WORDS = ['cost', 'purchase price', 'kosprys', 'nbv', 'net book value', 'carrying amount', 'carrying value', 'book value', 'drawaarde', 'wdv', 'residual', 'reswaarde', 'salvage', 'scrap'];

function shapeOf(samples: readonly string[]): DataShape {
  if (samples.length === 0) return 'mostly_blank';
  const dates = samples.filter(isDate).length / samples.length;
  const numbers = samples.filter((text) => !isDate(text) && isNumber(text)).length / samples.length;
  if (dates >= 0.6) return 'mostly_dates';
  if (numbers >= 0.6) return 'mostly_numeric';
  if (dates > 0 || numbers > 0) return 'mixed';
  return 'mostly_text';
}

function inferField(header: string, samples: readonly string[], shape: DataShape): string {
  const text = norm(header);
  const unit = termUnitOfHeader(header);
  if (unit === 'months' || unit === 'years') return 'usefulLife';
  if (unit === 'annual_rate') return 'depreciationRate';
  if (['code', 'asset code', 'asset id', 'reference', 'ref', 'number', 'no'].some((word) => hasAny(text, [word]))) return 'assetId';
  if (hasAny(text, ['description', 'asset description', 'name', 'asset'])) return 'description';
  if (hasAny(text, ['location', 'site', 'office', 'department'])) return 'location';
  if (hasAny(text, ['date', 'datum', 'purchased', 'acquired']) && shape === 'mostly_dates') return 'purchaseDate';
  if (hasAny(text, DEP_CHARGE) || MONTH_DIGITS.test(text)) return 'monthlyDepreciation';
  if (hasAny(text, LIFE_WORDS)) return 'usefulLife';
  if (hasAny(text, ACC_DEP_PHRASES)) return 'accumulatedDepreciation';
  if (hasAny(text, RATE_WORDS) || samples.some((sample) => sample.includes('%'))) return 'depreciationRate';
  if (hasAny(text, ['book value', 'nbv', 'carrying amount', 'carrying value'])) return 'carryingAmount';
  if (hasAny(text, ['residual', 'reswaarde', 'scrap', 'salvage'])) return 'residualValue';
  if (hasAny(text, ['cost price', 'original cost', 'closing cost', 'cost', 'purchase price', 'purchase cost', 'amount'])) return 'cost';
  return 'unknown';
}

/** Why a column can never be a useful life or rate, or null. */
export function usefulLifeRefusal(header: string, samples: readonly string[]): string | null {
  const text = norm(header);
  if (hasAny(text, ['date', 'datum']) || (samples.length > 0 && samples.filter(isDate).length / samples.length > 0.3)) return DATE_REFUSAL;
  if (isDepreciationAmountHeader(header) || ACC_DEP.test(text)) return DEPRECIATION_REFUSAL;
  if (hasAny(text, AMOUNT_WORDS)) return AMOUNT_REFUSAL;
  const numbers = samples.map((sample) => parseMoney(sample)).filter((value): value is number => value !== null);
  const looksLikeMoney = !samples.some((sample) => sample.includes('%')) && numbers.length > 0 && (
    samples.some((sample) => /[R$€£]/.test(sample))
    || samples.some((sample) => /\d[ ,]\d{3}(?:\D|$)/.test(sample) && Math.abs(parseMoney(sample) ?? 0) >= 1000)
    || numbers.filter((value) => Math.abs(value) > 100).length / numbers.length >= 0.6);
  return looksLikeMoney ? AMOUNT_REFUSAL : null;
}

const MONEY_FIELDS = ['cost', 'residualValue', 'accumulatedDepreciation', 'carryingAmount'];

function scoreFor(field: string, column: Omit<RankedColumn, 'score' | 'recommended'>): number {
  const text = norm(column.header);
  const { inferredField: inferred, shape } = column;
  let score = 0;
  if (inferred === field) score += 80;
  if (shape === 'mostly_numeric' && MONEY_FIELDS.includes(field)) score += 20;
  if (shape === 'mostly_dates' && field === 'purchaseDate') score += 20;
  if (shape === 'mostly_text' && ['assetId', 'description', 'location'].includes(field)) score += 15;
  if (field === 'cost') {
    if (hasAny(text, ['remove cost', 'disposal cost', 'cost disposals', 'disposals', 'sold cost', 'write off cost', 'written off cost', 'transfer out cost', 'derecognition cost'])) score -= 220;
    if (hasAny(text, ['proceeds', 'profit', 'loss'])) score -= 220;
    if (hasAny(text, ['cost price', 'original cost', 'closing cost', 'asset cost', 'acquisition cost', 'historical cost', 'capitalised cost', 'capitalized cost'])) score += 110;
    else if (hasAny(text, ['cost'])) score += 60;
    if (hasAny(text, ['date']) || shape === 'mostly_dates') score -= 90;
    if (shape === 'mostly_text' || shape === 'mostly_blank') score -= 90;
    if (inferred === 'depreciationRate' || hasAny(text, ['rate'])) score -= 90;
    if (inferred === 'monthlyDepreciation') score -= 80;
    if (inferred === 'accumulatedDepreciation') score -= 65;
    if (inferred === 'carryingAmount') score -= 55;
    if (inferred === 'residualValue') score -= 45;
  }
  if (field === 'usefulLife') {
    if (inferred === 'usefulLife') score += 90;
    if (inferred === 'depreciationRate') score += 85;
    if (hasAny(text, LIFE_WORDS)) score += 80;
    if (hasAny(text, RATE_WORDS)) score += 75;
    if (hasAny(text, ['date']) || shape === 'mostly_dates') score -= 100;
    if (inferred === 'cost' || hasAny(text, ['cost', 'price', 'amount'])) score -= 100;
    if (inferred === 'accumulatedDepreciation') score -= 100;
    if (inferred === 'carryingAmount') score -= 95;
    if (inferred === 'residualValue') score -= 95;
    if (inferred === 'monthlyDepreciation') score -= 110;
    if (/(?:^| )(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec) ?-?\d{2}(?: |$)/.test(column.header.toLowerCase().replace(/[_]/g, ' '))) score -= 110;
    if (column.refusal) return -Infinity;
  }
  if (['description', 'assetId', 'purchaseDate'].includes(field) && inferred === field) score += 50;
  if (column.samples.length === 0) score -= 100;
  return score;
}

/** Every column of `rows` for `field`, best first; the best positive one is recommended. */
export function rankColumns(rows: readonly (readonly unknown[])[], headers: readonly string[], field: string): RankedColumn[] {
  const width = Math.max(headers.length, ...rows.map((row) => row.length));
  const columns: RankedColumn[] = [];
  for (let columnIndex = 0; columnIndex < width; columnIndex += 1) {
    const samples = [...new Set(rows.map((row) => cellText(row[columnIndex])).filter((text) => text !== ''))].slice(0, 5);
    const header = headers[columnIndex] ?? `Column ${columnIndex + 1}`;
    if (samples.length === 0 && /^__column_\d+$/.test(header)) continue;
    const shape = shapeOf(samples);
    const base = { columnIndex, header, samples, shape, inferredField: inferField(header, samples, shape), refusal: null as string | null };
    if (field === 'usefulLife') base.refusal = usefulLifeRefusal(header, samples);
    columns.push({ ...base, score: scoreFor(field, base), recommended: false });
  }
  columns.sort((a, b) => b.score - a.score || a.columnIndex - b.columnIndex);
  if (columns[0] && columns[0].score > 0) columns[0].recommended = true;
  return columns;
}
