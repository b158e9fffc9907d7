import { describe, expect, it } from 'vitest';
import { create } from 'qrcode';
import { createWeeklySheet, pageQrPayload } from '../model/sheets.ts';
import { buildSheetPrintHtml, capacityTextOf, weekLabelOf } from './buildSheetPrintHtml.ts';
import { barcodeSvg, qrSvgDataUrl } from './codes.ts';

const sheet = createWeeklySheet({
  id: 'sheet-1', businessCode: 'SMIT', tankCode: 'TA1', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1', isoWeek: '2026-W27', createdAt: '2026-06-29T07:00:00.000Z',
});
const meta = { businessName: 'Smith <&> "Sons"', vatNumber: '', tankName: 'Main tank', tankLocation: 'Yard', capacityLitres: 0 };

const sections = (html: string) => html.split('<section ').slice(1);
const count = (text: string, part: string) => text.split(part).length - 1;

describe('the printed sheet', () => {
  it('prints the stored pages and a close page, each saying the new total', async () => {
    const twoIssuePagesOnly = { ...sheet, pages: sheet.pages.filter((p) => p.kind === 'issue') };
    const html = await buildSheetPrintHtml(twoIssuePagesOnly, meta);
    const pages = sections(html);
    expect(pages).toHaveLength(3);
    expect(pages.map((p) => /PAGE (\d) OF (\d)/.exec(p)?.slice(1))).toEqual([['1', '3'], ['2', '3'], ['3', '3']]);
    expect(pages.map((p) => [count(p, 'data-region="issue-grid"'), count(p, 'EXAMPLE CODES:'), count(p, 'data-region="identity-back"'), count(p, 'data-region="close"')]))
      .toEqual([[1, 1, 0, 0], [1, 0, 0, 0], [0, 0, 1, 1]]);
    expect(pages.map((p) => count(p, 'class="reg '))).toEqual([4, 4, 4]);
    expect(count(pages[0]!, '<tr data-row=')).toBe(10);
    expect(pages[1]).toContain('<tr data-row="11">');
    expect(pages[1]).toContain('<tr data-row="20">');
    expect(html.startsWith('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>SMIT-TA1-2026-W27</title>')).toBe(true);
  });

  it('escapes record values in the markup, writes n/a for an empty VAT number and capacity, and the week in words', async () => {
    const html = await buildSheetPrintHtml(sheet, meta);
    expect(html).not.toContain('Smith <&>');
    expect(count(html, 'Smith &lt;&amp;&gt; &quot;Sons&quot;')).toBe(3 + 1);
    expect(html).toContain('<div class="label">VAT NUMBER</div><div class="value">n/a</div>');
    expect(html).toContain('<div class="label">CAPACITY</div><div class="value">n/a</div>');
    expect(weekLabelOf(sheet)).toBe('29 June 2026 to 5 July 2026 (2026-W27)');
    expect(capacityTextOf(12500)).toBe('12\u00a0500 L');
  });

  it('shows the comb hints and one row of twelve cells per printed row', async () => {
    const html = await buildSheetPrintHtml(sheet, meta);
    const row = /<tr data-row="01">(.*?)<\/tr>/.exec(html)![1]!;
    expect(count(row, '<td class="')).toBe(12);
    expect(row).toContain('<div class="comb" data-hint="YYYYMMDD">' + '<i></i>'.repeat(8));
    expect(row).toContain('data-hint="CODE">' + '<i></i>'.repeat(6));
    expect(row).toContain('data-hint="LLLL.L">' + '<i></i>'.repeat(6));
  });

  it('gives each page the QR of its own identity text, cleaned but not escaped', async () => {
    const html = await buildSheetPrintHtml(sheet, meta);
    const qrs = [...html.matchAll(/<img class="page-qr" src="([^"]+)"/g)].map((m) => m[1]);
    expect(qrs).toHaveLength(3);
    const expected = await Promise.all([1, 2, 3].map((n) =>
      qrSvgDataUrl(pageQrPayload({
        sheetId: 'SMIT-TA1-2026-W27', pageNumber: n, totalPages: 3, formVersion: 'v1', businessName: meta.businessName,
        tankLabel: 'Main tank (TA1)', isoWeek: '2026-W27', weekStart: '2026-06-29', weekEnd: '2026-07-05',
      }), n === 3 ? 140 : 88)));
    expect(qrs).toEqual(expected);
  });
});

describe('the QR image', () => {
  it('draws every dark module of the level M symbol once, inside one module of quiet zone', async () => {
    const text = 'SMIT-TA1-2026-W27-p01\nTFB|v1';
    const svg = decodeURIComponent((await qrSvgDataUrl(text, 88)).replace('data:image/svg+xml;charset=utf-8,', ''));
    const { modules } = create(text, { errorCorrectionLevel: 'M' });
    let dark = 0;
    for (let r = 0; r < modules.size; r++) for (let c = 0; c < modules.size; c++) if (modules.get(r, c)) dark++;
    expect(svg).toContain(`width="88" height="88" viewBox="0 0 ${modules.size + 2} ${modules.size + 2}"`);
    expect(count(svg, 'h1v1h-1z')).toBe(dark);
    expect(svg).toContain('M1 1h1v1h-1z'); // the finder pattern's corner, shifted by the quiet zone
  });
});

describe('the page barcode without a document', () => {
  it('shows the token as text, escaped', () => {
    expect(barcodeSvg('A&"<B', 28, 1.1, undefined)).toBe(
      '<svg xmlns="http://www.w3.org/2000/svg" width="180" height="28" viewBox="0 0 180 28">' +
        '<text x="4" y="18.2" font-family="monospace" font-size="10" fill="#0f1b2d">A&amp;&quot;&lt;B</text></svg>',
    );
  });
});
