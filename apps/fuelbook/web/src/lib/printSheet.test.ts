import { describe, expect, it } from 'vitest';
import type { Call } from '../commands.ts';
import { decoratePrintHtml, printSheetHtml } from './printSheet.ts';

describe('decoratePrintHtml', () => {
  it('puts the style in the head, the hint after <body> and the script before </body>', () => {
    const out = decoratePrintHtml('<html><head><title>S</title></head><body class="a"><p>rows</p></body></html>');
    expect(out.indexOf('@media print')).toBeLessThan(out.indexOf('</head>'));
    expect(out).toContain('<body class="a"><div class="no-print print-hint"');
    expect(out.indexOf('window.print()')).toBeGreaterThan(out.indexOf('<p>rows</p>'));
    expect(out.indexOf('window.print()')).toBeLessThan(out.indexOf('</body>'));
    expect(out).toContain('<strong>Tolvar week sheet ready.</strong>');
    expect(out).toContain('<kbd>Ctrl+P</kbd>');
  });

  it('wraps a fragment as style, hint, the HTML and the script', () => {
    const out = decoratePrintHtml('<p>rows</p>');
    const order = ['@media print', 'print-hint', '<p>rows</p>', 'window.print()'].map((s) => out.indexOf(s));
    expect(order.every((at) => at >= 0)).toBe(true);
    expect([...order].sort((a, b) => a - b)).toEqual(order);
  });
});

describe('printSheetHtml in the desktop program', () => {
  it('sends the decorated sheet with the sheet id as the suggested name and answers the path', async () => {
    const sent: unknown[] = [];
    const call = (async (command: string, args: unknown) => {
      sent.push([command, args]);
      return '/data/prints/ACME-T01-2026-W27.html';
    }) as unknown as Call;
    const result = await printSheetHtml('<body>x</body>', 'ACME-T01-2026-W27', { call });
    expect(result).toEqual({ ok: true, mode: 'desktop', path: '/data/prints/ACME-T01-2026-W27.html' });
    expect(sent).toEqual([
      ['open_sheet_print_html', { html: decoratePrintHtml('<body>x</body>'), suggestedName: 'ACME-T01-2026-W27' }],
    ]);
  });

  it("answers the command's sentence when it fails", async () => {
    const call = (async () => Promise.reject('Print HTML was empty.')) as unknown as Call;
    expect(await printSheetHtml(' ', 'S', { call })).toEqual({ ok: false, message: 'Print HTML was empty.' });
  });

  it('says so when there is neither the native side nor a page to print in', async () => {
    expect(await printSheetHtml('<p>x</p>', 'S')).toEqual({
      ok: false,
      message: 'Could not open the print dialog. Allow pop-ups and try again.',
    });
  });
});
