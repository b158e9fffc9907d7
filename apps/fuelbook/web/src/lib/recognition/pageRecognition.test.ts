// Page recognition on synthetic scans. The handwriting model itself runs only in a web
// worker (its own tests run it in Chromium); here a recognizer answers fixed texts per
// request key, so what is tested is everything around the reading.
import { describe, expect, it } from 'vitest';
import { crossCheckCandidates, mergeRowCandidates, summarizeRecognition } from './crossChecks.ts';
import { featureCandidate, type FieldCandidate } from './fieldCandidate.ts';
import { formGeometry } from './formGeometry.ts';
import type { HandwritingRecognizer, RecognitionCrop } from './handwritingRecognizer.ts';
import type { ParsingContext } from './parsedField.ts';
import { closePageHasValues, recognizePage, type FieldCandidates, type PageRecognition } from './pageRecognition.ts';
import { seededRandom } from '@tolvar/web/seededRandom';
import { box, syntheticScan, type Painter } from './testing/syntheticPages.ts';

const BLUE: [number, number, number] = [35, 65, 200];
const CONTEXT: ParsingContext = {
  weekStart: '2026-06-29', weekEnd: '2026-07-05',
  assets: [{ code: 'TR01', name: 'Tractor', active: true }],
  activities: [{ code: 'PLOUGH', name: 'Ploughing', active: true }],
  operators: [], locations: [],
};

/** Blue writing in the middle of the given fields of a page. */
function writing(pageNumber: number, fields: { row?: number; field: string }[]): Painter[] {
  const regions = formGeometry('v1', pageNumber).regions;
  // Strokes of different lengths, so that no two cells hold the same ink.
  return fields.map(({ row, field }, i) => {
    const r = regions.find((g) => g.field === field && g.rowNumber === row)!;
    const [x, y, w, h] = [r.rect.x * 297, r.rect.y * 210, r.rect.width * 297, r.rect.height * 210];
    return box(x + w * 0.1, y + h * 0.25, w * (0.3 + 0.05 * i), h * 0.5, BLUE);
  });
}

function answering(texts: Record<string, string>): HandwritingRecognizer & { requests: RecognitionCrop[][] } {
  const requests: RecognitionCrop[][] = [];
  return {
    requests,
    async recognize(crops) {
      requests.push(crops);
      return { results: crops.map((c) => ({ key: c.key, rawText: texts[c.key] ?? '', modelConfidence: 0.97 })), modelLoadMs: 5, inferenceMs: 7 };
    },
    dispose() {},
  };
}

const identity = (pageNumber: number) => ({ sheetId: 'ACME-T01-2026-W27', businessCode: 'ACME', tankCode: 'T01', isoWeek: '2026-W27', pageNumber, totalPages: 3, formVersion: 'v1' });
const MAIN = ['date', 'time', 'assetCode', 'litres', 'activityCode'];

describe('page recognition', () => {
  it('reads the written rows of an issue page and marks the voided one', async () => {
    const image = syntheticScan(writing(1, [...MAIN.map((field) => ({ row: 1, field })), ...MAIN.map((field) => ({ row: 2, field })), { row: 2, field: 'voided' }]), { dpi: 120 });
    const recognizer = answering({ '1:1:date': '30/6', '1:1:time': '0730', '1:1:assetCode': 'TRO1', '1:1:litres': '450', '1:1:activityCode': 'PLOUGH', '1:2:litres': '80' });
    const page = await recognizePage({ page: { decodedIdentity: identity(1), image }, recognizer, context: CONTEXT });
    expect(page.alignment.status).toBe('projective');
    expect([page.occupiedRows, page.uncertainRows]).toEqual([[1, 2], []]);
    expect(recognizer.requests).toHaveLength(1);
    expect(recognizer.requests[0].map((c) => c.key)).toEqual([...MAIN.map((f) => `1:1:${f}`), ...MAIN.map((f) => `1:2:${f}`)]);
    expect(recognizer.requests[0].map((c) => c.charClass)).toEqual(['numeric', 'numeric', 'code', 'numeric', 'code', 'numeric', 'numeric', 'code', 'numeric', 'code']);
    const row1 = page.rowCandidates[0].fields;
    expect(Object.fromEntries(Object.entries(row1).map(([f, c]) => [f, c.value]))).toEqual({
      date: '2026-06-30', time: '07:30', assetCode: 'TR01', litres: 450, activityCode: 'PLOUGH',
    });
    expect(row1.litres.source).toEqual({ pageNumber: 1, rowNumber: 1, region: 'v1.page.1.row.01.litres' });
    expect(page.rowCandidates[1].fields.voided).toMatchObject({ value: true, confidenceExplanation: 'Ink was detected inside the generated v1 void cell.' });
    expect(page.warnings).toEqual(['One or more printed rows appeared blank; manual capture remains available.']);
    expect([page.modelLoadMs, page.inferenceMs]).toEqual([5, 7]);
  });

  it('yields nothing but the registration warning on a page that cannot be aligned', async () => {
    const image = syntheticScan(writing(1, MAIN.map((field) => ({ row: 1, field }))), { dpi: 60, tornCorners: ['top_left', 'bottom_left'] });
    const recognizer = answering({});
    const page = await recognizePage({ page: { decodedIdentity: identity(1), image }, recognizer, context: CONTEXT });
    expect([page.rowCandidates, page.occupiedRows, page.previews, recognizer.requests]).toEqual([[], [], [], []]);
    expect(page.warnings).toEqual(['Only 2 reliable registration mark(s) were found; handwriting recognition was skipped for this page.']);
  });

  it('keeps the page for manual capture when the recognizer fails, and passes a cancellation on', async () => {
    const image = syntheticScan(writing(3, [{ field: 'paperIssuedLitres' }, { field: 'signaturePresent' }]), { dpi: 60 });
    const failing: HandwritingRecognizer = { recognize: async () => { throw new Error('The bundled handwriting model failed its integrity check.'); }, dispose() {} };
    const page = await recognizePage({ page: { decodedIdentity: identity(3), image }, recognizer: failing, context: CONTEXT });
    expect(page.closeCandidate?.fields.paperIssuedLitres).toBeUndefined();
    expect(page.closeCandidate?.fields.signaturePresent?.value).toBe(true);
    expect(page.warnings).toEqual([
      'The bundled handwriting model failed its integrity check. Manual capture remains available.',
    ]);
    const controller = new AbortController();
    const cancelling: HandwritingRecognizer = { recognize: async () => { controller.abort(); throw new DOMException('Handwriting recognition was cancelled.', 'AbortError'); }, dispose() {} };
    await expect(recognizePage({ page: { decodedIdentity: identity(3), image }, recognizer: cancelling, signal: controller.signal, context: CONTEXT }))
      .rejects.toThrow('Handwriting recognition was cancelled.');
  });

  it('refuses a page the form does not have', async () => {
    await expect(recognizePage({ page: { decodedIdentity: identity(4), image: syntheticScan([], { dpi: 40 }) }, recognizer: answering({}), context: CONTEXT }))
      .rejects.toThrow('Weekly-sheet form v1 has no page 4.');
  });
});

const NO_CLOSE_VALUES = 'No close-page values were recognized; the signed PDF remains linked as evidence.';

describe('the close page with nothing written on it', () => {
  it.each([
    ['a blank close page', [], {}, true],
    ['only the signature box signed', [{ field: 'signaturePresent' }], {}, false],
    ['only the paper issued figure written', [{ field: 'paperIssuedLitres' }], { '3:close:paperIssuedLitres': '500' }, false],
    ['the foreman named, nothing else', [{ field: 'foremanName' }], { '3:close:foremanName': 'J Mokoena' }, false],
  ] as const)('%s', async (_case, written, texts, warned) => {
    const image = syntheticScan(writing(3, [...written]), { dpi: 60 });
    const page = await recognizePage({ page: { decodedIdentity: identity(3), image }, recognizer: answering(texts), context: CONTEXT });
    expect(page.alignment.status).not.toBe('unavailable');
    expect(page.closeCandidate?.fields.signaturePresent?.value).toBe(written.some((w) => w.field === 'signaturePresent'));
    expect(page.warnings.includes(NO_CLOSE_VALUES)).toBe(warned);
  });

  it('reads a page as written exactly when a value other than an empty signature box was found', () => {
    // Ordinary close pages: each field absent, unreadable, or holding what the reader gives it.
    const random = seededRandom(1619);
    const drawn: Record<string, () => FieldCandidate['value']> = {
      openingPhysicalLitres: () => Math.round(random() * 50_000) / 10, paperIssuedLitres: () => Math.round(random() * 9_999),
      paperVarianceLitres: () => Math.round(random() * 200) - 100, closingReadingDate: () => '2026-07-05', closingReadingTime: () => '17:30',
      signaturePresent: () => random() < 0.5, pagesReturned: () => '1,2,3', foremanName: () => 'J Mokoena',
    };
    let blankPages = 0;
    for (let i = 0; i < 2000; i++) {
      const fields: FieldCandidates = {};
      for (const [field, value] of Object.entries(drawn)) {
        const roll = random();
        if (roll < 0.6) continue;
        fields[field] = candidate(roll < 0.75 ? null : value());
      }
      const values = Object.values(fields).map((c) => c.value);
      const emptySignatureOnly = values.every((v) => v === null || v === false);
      // Before: any non-null value counted, so a page with a box read "no" was never blank.
      const before = values.some((v) => v !== null);
      expect(closePageHasValues(fields)).toBe(emptySignatureOnly ? false : before);
      if (emptySignatureOnly && before) blankPages++;
    }
    expect(blankPages).toBeGreaterThan(20);
  });
});

const candidate = (value: FieldCandidate['value'], row = 1): FieldCandidate => ({
  ...featureCandidate(value, 0.99, { pageNumber: 1, rowNumber: row, region: 'r' }, 'h', 'x'),
});
const issuePage = (rows: [number, string, number | null, boolean?][]): PageRecognition => ({
  pageNumber: 1,
  alignment: { transformVersion: 'tolvar-v1-registration-projective-v1', status: 'projective', canonicalToSource: [1, 0, 0, 0, 1, 0, 0, 0], registrationMarks: [], quality: 1, warnings: [] },
  rowCandidates: rows.map(([rowNumber, asset, litres, voided]) => ({
    rowNumber,
    fields: { assetCode: candidate(asset, rowNumber), litres: candidate(litres, rowNumber), ...(voided ? { voided: candidate(true, rowNumber) } : {}) },
  })),
  occupiedRows: rows.map(([r]) => r), uncertainRows: [], previews: [], modelLoadMs: 0, inferenceMs: 0, warnings: [],
});
const closePage = (figures: Record<string, number>): PageRecognition => ({
  ...issuePage([]), pageNumber: 3, occupiedRows: [],
  closeCandidate: { pageNumber: 3, fields: Object.fromEntries(Object.entries(figures).map(([f, v]) => [f, candidate(v)])) },
});

describe('cross-checks', () => {
  const assets = [{ code: 'TR01', tankCapacityLitres: 300 }, { code: 'HV09' }];

  it('lowers a fill above the machine\'s tank however certain the reading', () => {
    const [page] = crossCheckCandidates({ pages: [issuePage([[1, 'tr01', 350], [2, 'TR01', 300], [3, 'HV09', 900]])], assets });
    const litres = page.rowCandidates.map((r) => r.fields.litres);
    expect(litres.map((c) => [c.confidence, c.suggestionStatus])).toEqual([['medium', 'review_required'], ['high', 'high_confidence_suggestion'], ['high', 'high_confidence_suggestion']]);
    expect(litres[0].validationWarnings).toEqual(["The suggested 350 L exceeds TR01's configured 300 L capacity."]);
    expect(litres[0].value).toBe(350);
  });

  const close = { openingPhysicalLitres: 2000, paperIssuedLitres: 500, paperExpectedClosingLitres: 1500, physicalClosingLitres: 1490, paperVarianceLitres: -10 };
  it.each([
    ['paper 500 against rows of 480', [[1, 'TR01', 300], [2, 'TR01', 180]], close, ['paperIssuedLitres'], ['Paper issued 500 L differs from the 480 L total of recognized active rows.']],
    ['paper 500 against rows of 500 and a voided 90', [[1, 'TR01', 300], [2, 'TR01', 200], [3, 'TR01', 90, true]], close, [], []],
    ['one unreadable litres cell', [[1, 'TR01', 300], [2, 'TR01', null]], close, [], []],
    ['figures that do not reconcile', [[1, 'TR01', 500]], { ...close, paperExpectedClosingLitres: 1400, paperVarianceLitres: 5 }, ['paperExpectedClosingLitres', 'paperVarianceLitres'], [
      'The handwritten opening, issued and expected-closing values do not reconcile.',
      'The handwritten physical closing, expected closing and variance do not reconcile.',
    ]],
  ] as [string, [number, string, number | null, boolean?][], Record<string, number>, string[], string[]][])('%s', (_why, rows, figures, lowered, warnings) => {
    const pages = crossCheckCandidates({ pages: [issuePage(rows), closePage(figures)], assets: [] });
    const fields = pages[1].closeCandidate!.fields;
    expect(Object.keys(fields).filter((f) => fields[f].suggestionStatus === 'review_required')).toEqual(lowered);
    expect(pages[1].warnings).toEqual(warnings);
    expect(pages[0].rowCandidates).toEqual(issuePage(rows).rowCandidates);
  });

  it('merges rows over pages and counts what was found', () => {
    const pages = [issuePage([[1, 'TR01', 300], [2, 'TR01', null, true]]), closePage({ paperIssuedLitres: 300 })];
    expect(mergeRowCandidates(pages).map((r) => r.rowNumber)).toEqual([1, 2]);
    expect(summarizeRecognition(pages)).toEqual({
      pagesAligned: 2, occupiedRows: 2, suggestedFields: 5, highConfidenceSuggestions: 5, reviewRequiredFields: 0,
      unreadableFields: 1, voidSuggestions: 1, replacementSuggestions: 0, closeFieldsSuggested: 1,
    });
  });
});
