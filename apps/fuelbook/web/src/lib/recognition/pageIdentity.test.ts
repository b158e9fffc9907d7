import { describe, expect, it } from 'vitest';
import { pageQrPayload } from '../model/sheets.ts';
import { isIdentityError } from './identityErrors.ts';
import { decodePageIdentity, parsePageToken, parseQrPayload, parseVisibleIdentity } from './pageIdentity.ts';
import { resolveSheetIdentity } from './sheetIdentity.ts';

const printed = (pageNumber: number, totalPages = 3) =>
  pageQrPayload({
    sheetId: 'ACME-T01-2026-W27', pageNumber, totalPages, formVersion: 'v1', businessName: 'Acme Farming',
    tankLabel: 'Main (T01)', isoWeek: '2026-W27', weekStart: '2026-06-29', weekEnd: '2026-07-05',
  });

/** The printed payload with one line replaced (by its key, or line 2 by "TFB"). */
function withLine(key: string, line: string | null): string {
  return printed(1)
    .split('\n')
    .flatMap((l) => (l.startsWith(`${key}=`) || (key === 'TFB' && l.startsWith('TFB|')) ? (line === null ? [] : [line]) : [l]))
    .join('\n');
}

function errorOf(run: () => unknown): { code: string; message: string } | null {
  try {
    run();
    return null;
  } catch (error) {
    if (!isIdentityError(error)) throw error;
    return { code: error.code, message: error.message };
  }
}

describe('page tokens', () => {
  it.each([
    ['ACME-T01-2026-W27-p01', { sheetId: 'ACME-T01-2026-W27', tankCode: 'T01', isoWeek: '2026-W27', pageNumber: 1 }],
    ['  acme-t01-2026-w53-P03 ', { sheetId: 'ACME-T01-2026-W53', tankCode: 'T01', isoWeek: '2026-W53', pageNumber: 3 }],
    ['ACME-T01-2026-W00-P01', null],
    ['ACME-T01-2026-W54-P01', null],
    ['ACME-T01-2026-W27-P00', null],
    ['ACME-T01-2026-W27-P1', null],
    ['ACME-T 01-2026-W27-P01', null],
  ])('%j', (text, expected) => {
    const token = parsePageToken(text);
    if (expected === null) expect(token).toBeNull();
    else expect(token).toMatchObject(expected);
  });
});

describe('QR payloads', () => {
  it('reads the payload the print side writes', () => {
    expect(parseQrPayload(printed(2))).toEqual({
      sheetId: 'ACME-T01-2026-W27', businessCode: 'ACME', tankCode: 'T01', isoWeek: '2026-W27',
      pageNumber: 2, totalPages: 3, formVersion: 'v1', source: 'qr',
    });
    expect(parseQrPayload(printed(1).replace(/\n/g, '\r\n'))?.pageNumber).toBe(1);
  });

  it.each([
    ['a foreign QR code', 'https://example.test/menu', null],
    ['no version line', withLine('TFB', null), 'The page QR has a Tolvar page token but no valid form version.'],
    ['a malformed version', withLine('TFB', 'TFB|1v'), 'The page QR has a Tolvar page token but no valid form version.'],
    ['a line without "="', withLine('company', 'company Acme'), 'The page QR contains an invalid field.'],
    ['"=" first', withLine('company', '=Acme'), 'The page QR contains an invalid field.'],
    ['an unknown key', withLine('company', 'owner=Acme'), 'The page QR contains an unknown, blank, or duplicate field.'],
    ['a blank value', withLine('company', 'company=  '), 'The page QR contains an unknown, blank, or duplicate field.'],
    ['a repeated key', `${printed(1)}\npage=1/3`, 'The page QR contains an unknown, blank, or duplicate field.'],
    ['no company', withLine('company', null), 'The page QR is missing its company field.'],
    ['another week', withLine('week', 'week=2026-W28'), 'The page QR week does not match its page token.'],
    ['a page count in words', withLine('page', 'page=one/3'), 'The page QR page count is invalid.'],
    ['another page', withLine('page', 'page=2/3'), 'The page QR count does not match its page token.'],
    ['a count of 0', withLine('page', 'page=1/0'), 'The page QR count does not match its page token.'],
    ['30 February', withLine('dates', 'dates=2026-02-30/2026-03-01'), 'The page QR date range is invalid.'],
    ['start after end', withLine('dates', 'dates=2026-07-05/2026-06-29'), 'The page QR date range is invalid.'],
    ['a range off the week', withLine('dates', 'dates=2026-06-30/2026-07-06'), 'The page QR date range does not match its ISO week.'],
    ['the tank without parentheses', withLine('tank', 'tank=Main T01'), 'The page QR tank label does not match its page token.'],
  ])('%s', (_why, payload, message) => {
    if (message === null) expect(parseQrPayload(payload)).toBeNull();
    else expect(errorOf(() => parseQrPayload(payload))).toEqual({ code: 'invalid_qr', message });
  });

  it('compares the tank in parentheses ignoring case', () => {
    expect(parseQrPayload(withLine('tank', 'tank=main tank (t01)'))?.tankCode).toBe('T01');
  });
});

describe('visible identity', () => {
  const page1 = 'Weekly diesel issue sheet FORM V1\nACME-T01-2026-W27-p01 Page 1 of 3';
  it.each([
    ['the printed text', page1, { pageNumber: 1, totalPages: 3, formVersion: 'v1', source: 'text' }, null],
    ['no token', 'Page 1 of 3', null, null],
    ['two tokens', `${page1} ACME-T01-2026-W27-p02`, null, 'The page contains more than one weekly-sheet page token.'],
    ['no page count', 'ACME-T01-2026-W27-p01', null, 'The visible page count could not be read.'],
    ['two page counts', `${page1} Page 2 of 3`, null, 'The page contains conflicting visible page counts.'],
    ['a count for another page', 'ACME-T01-2026-W27-p01 Page 2 of 3', null, 'The visible page count does not match the page token.'],
    ['two form versions', `${page1} TFB|v2`, null, 'The page contains conflicting visible form versions.'],
  ])('%s', (_why, text, expected, message) => {
    if (message) expect(errorOf(() => parseVisibleIdentity(text))?.message).toBe(message);
    else if (expected === null) expect(parseVisibleIdentity(text)).toBeNull();
    else expect(parseVisibleIdentity(text)).toMatchObject(expected);
  });
});

describe('page decision', () => {
  const text = (page: number, extra = '') => `ACME-T01-2026-W27-P0${page} Page ${page} of 3 FORM V1${extra}`;
  it.each([
    ['a foreign QR beside readable text', ['WIFI:S:farm;;'], text(1), { source: 'text', pageNumber: 1 }, null],
    ['the same payload read twice', [printed(1), printed(1)], text(1), { source: 'qr', formVersion: 'v1' }, null],
    ['QR "v1" and text "FORM V1" agree', [printed(2)], text(2), { source: 'qr', pageNumber: 2 }, null],
    ['two different payloads', [printed(1), printed(2)], '', null, 'ambiguous_page_identity'],
    ['QR and text disagree', [printed(1)], text(2), null, 'page_identity_mismatch'],
    ['a malformed sheet QR stops the page', [withLine('TFB', null)], text(1), null, 'invalid_qr'],
    ['nothing to read', [], 'a photocopied page', null, 'page_identity_missing'],
  ])('%s', (_why, payloads, visible, expected, code) => {
    if (code) expect(errorOf(() => decodePageIdentity(payloads, visible))?.code).toBe(code);
    else expect(decodePageIdentity(payloads, visible)).toMatchObject(expected!);
  });
});

describe('sheet decision', () => {
  const qrPage = (page: number, total = 3) => parseQrPayload(printed(page, total))!;
  it('sorts the pages and upper-cases the codes', () => {
    const sheet = resolveSheetIdentity([qrPage(3), qrPage(1), qrPage(2)]);
    expect(sheet).toMatchObject({ sheetId: 'ACME-T01-2026-W27', totalPages: 3, pageNumbers: [1, 2, 3], formVersion: 'v1' });
    expect(sheet.pages.map((p) => p.pageNumber)).toEqual([1, 2, 3]);
  });

  const other = { ...qrPage(2), sheetId: 'ACME-T02-2026-W27', tankCode: 'T02' };
  it.each([
    ['no pages', [], 'empty_page_set', 'The PDF contains no decoded pages.'],
    ['another tank', [qrPage(1), other, qrPage(3)], 'mixed_sheet_identity', 'All PDF pages must belong to one weekly sheet.'],
    ['two page counts', [qrPage(1), qrPage(2, 4)], 'mixed_page_count', 'The PDF pages contain conflicting page counts.'],
    ['page 1 twice', [qrPage(1), qrPage(1), qrPage(3)], 'duplicate_page', 'The PDF contains a duplicate weekly-sheet page.'],
    ['pages 1 and 3 of 3', [qrPage(1), qrPage(3)], 'missing_page', 'The PDF is missing page 2.'],
    ['page 1 of 3 alone', [qrPage(1)], 'missing_page', 'The PDF is missing pages 2, 3.'],
    ['pages 1 to 3 of 4', [1, 2, 3].map((p) => qrPage(p, 4)), 'missing_page', 'The PDF is missing page 4.'],
    ['no form version', [1, 2, 3].map((p) => ({ ...qrPage(p), formVersion: undefined })), 'form_version_missing', 'The PDF form version could not be decoded.'],
    ['two versions', [qrPage(1), { ...qrPage(2), formVersion: 'v2' }, qrPage(3)], 'mixed_form_version', 'The PDF pages contain conflicting form versions.'],
    ['v2 throughout', [1, 2, 3].map((p) => ({ ...qrPage(p), formVersion: 'V2' })), 'unsupported_form_version', 'Weekly-sheet form v2 is not supported.'],
  ])('%s', (_why, pages, code, message) => {
    expect(errorOf(() => resolveSheetIdentity(pages))).toEqual({ code, message });
  });
});
