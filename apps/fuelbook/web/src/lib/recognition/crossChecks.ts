// Suggestions checked against each other and the company's assets once every page is
// read: a fill above the machine's tank, and the office's close figures against the
// recognised rows. A failed check lowers a suggestion to review; it never changes a value.
import type { FieldCandidate } from './fieldCandidate.ts';
import type { PageRecognition, RowCandidates } from './pageRecognition.ts';

export interface AssetCapacity {
  code: string;
  tankCapacityLitres?: number;
}

export interface RecognitionSummary {
  pagesAligned: number;
  occupiedRows: number;
  suggestedFields: number;
  highConfidenceSuggestions: number;
  reviewRequiredFields: number;
  unreadableFields: number;
  voidSuggestions: number;
  replacementSuggestions: number;
  closeFieldsSuggested: number;
}

function downgrade(candidate: FieldCandidate, warning: string): FieldCandidate {
  return {
    ...candidate,
    confidence: candidate.confidence === 'high' ? 'medium' : candidate.confidence,
    suggestionStatus: candidate.value === null ? 'unreadable' : 'review_required',
    validationWarnings: candidate.validationWarnings.includes(warning) ? candidate.validationWarnings : [...candidate.validationWarnings, warning],
  };
}

const numberOf = (c: FieldCandidate | undefined) => (typeof c?.value === 'number' && Number.isFinite(c.value) ? c.value : null);

/** Every page's row candidates as one list by row; a later page's field replaces an earlier one's. */
export function mergeRowCandidates(pages: readonly PageRecognition[]): RowCandidates[] {
  const rows = new Map<number, RowCandidates>();
  for (const page of pages) {
    for (const row of page.rowCandidates) {
      rows.set(row.rowNumber, { rowNumber: row.rowNumber, fields: { ...(rows.get(row.rowNumber)?.fields ?? {}), ...row.fields } });
    }
  }
  return [...rows.values()].sort((a, b) => a.rowNumber - b.rowNumber);
}

function activeTotal(pages: readonly PageRecognition[]): number | null {
  const rows = mergeRowCandidates(pages).filter((row) => row.fields.voided?.value !== true);
  if (rows.length === 0) return null;
  let total = 0;
  for (const row of rows) {
    const litres = numberOf(row.fields.litres);
    if (litres === null) return null;
    total += litres;
  }
  return total;
}

export function crossCheckCandidates(input: { pages: readonly PageRecognition[]; assets: readonly AssetCapacity[] }): PageRecognition[] {
  const capacity = new Map(input.assets.map((a) => [a.code.trim().toUpperCase(), a.tankCapacityLitres]));
  const pages = input.pages.map((page) => ({
    ...page,
    warnings: [...page.warnings],
    rowCandidates: page.rowCandidates.map((row) => {
      const { assetCode, litres } = row.fields;
      const code = typeof assetCode?.value === 'string' ? assetCode.value.trim().toUpperCase() : null;
      const amount = numberOf(litres);
      const limit = code === null ? undefined : capacity.get(code);
      if (code === null || amount === null || limit === undefined || !(amount > limit)) return row;
      return { ...row, fields: { ...row.fields, litres: downgrade(litres!, `The suggested ${amount} L exceeds ${code}'s configured ${limit} L capacity.`) } };
    }),
  }));
  const total = activeTotal(pages);
  for (const page of pages) {
    if (!page.closeCandidate) continue;
    const fields = { ...page.closeCandidate.fields };
    const [o, i, e, p, v] = ['openingPhysicalLitres', 'paperIssuedLitres', 'paperExpectedClosingLitres', 'physicalClosingLitres', 'paperVarianceLitres'].map((f) => numberOf(fields[f]));
    const fail = (field: string, warning: string) => {
      fields[field] = downgrade(fields[field], warning);
      if (!page.warnings.includes(warning)) page.warnings.push(warning);
    };
    if (i !== null && total !== null && i !== total) fail('paperIssuedLitres', `Paper issued ${i} L differs from the ${total} L total of recognized active rows.`);
    if (o !== null && i !== null && e !== null && o - i !== e) fail('paperExpectedClosingLitres', 'The handwritten opening, issued and expected-closing values do not reconcile.');
    if (p !== null && e !== null && v !== null && p - e !== v) fail('paperVarianceLitres', 'The handwritten physical closing, expected closing and variance do not reconcile.');
    page.closeCandidate = { ...page.closeCandidate, fields };
  }
  return pages;
}

export function summarizeRecognition(pages: readonly PageRecognition[]): RecognitionSummary {
  const rowCandidates = pages.flatMap((p) => p.rowCandidates.flatMap((r) => Object.entries(r.fields)));
  const closeCandidates = pages.flatMap((p) => Object.entries(p.closeCandidate?.fields ?? {}));
  const all = [...rowCandidates, ...closeCandidates].map(([, c]) => c);
  return {
    pagesAligned: pages.filter((p) => p.alignment.status !== 'unavailable').length,
    occupiedRows: new Set(pages.flatMap((p) => p.occupiedRows)).size,
    suggestedFields: all.filter((c) => c.value !== null).length,
    highConfidenceSuggestions: all.filter((c) => c.value !== null && c.suggestionStatus === 'high_confidence_suggestion').length,
    reviewRequiredFields: all.filter((c) => c.value !== null && c.suggestionStatus === 'review_required').length,
    unreadableFields: all.filter((c) => c.value === null || c.suggestionStatus === 'unreadable').length,
    voidSuggestions: rowCandidates.filter(([f, c]) => f === 'voided' && c.value === true).length,
    replacementSuggestions: rowCandidates.filter(([f, c]) => f === 'replacementRowNumber' && typeof c.value === 'number').length,
    closeFieldsSuggested: closeCandidates.filter(([, c]) => c.value !== null).length,
  };
}
