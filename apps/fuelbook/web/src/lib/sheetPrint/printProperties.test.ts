// Properties of the printed sheet over generated ordinary sheets: any planned rows, any
// business and tank names (with markup characters, bars and line breaks), any week. The
// document always has one page per page of the list with its close page, its own rows at
// the page's row height, every record value escaped, and each page's own QR.
import { describe, expect, it } from 'vitest';
import { isoWeekRange } from '../model/isoWeeks.ts';
import { createWeeklySheet, pageQrPayload, tankLabel, withClosePage } from '../model/sheets.ts';
import { buildSheetPrintHtml } from './buildSheetPrintHtml.ts';
import { qrSvgDataUrl } from './codes.ts';
import { escapeHtml } from './html.ts';
import { GRID_SCALE, rowHeightOf } from './layout.ts';

function random(seed: number) {
  let s = seed;
  const next = () => (s = (s * 48271) % 2147483647) / 2147483647;
  return { int: (n: number) => Math.floor(next() * n), pick: <T,>(list: readonly T[]) => list[Math.floor(next() * list.length)]! };
}

const WORDS = ['Karoo', 'Boerdery', '&', 'Seuns', '<Pty>', 'Ltd', '"Oos"', 'Smith|Sons', 'Farm\nTwo', "D'Urban", 'Môrester'];

describe('the printed sheet over generated sheets', () => {
  it('keeps its pages, rows, escaping and QR codes for every ordinary sheet', async () => {
    for (let seed = 1; seed <= 40; seed++) {
      const r = random(seed);
      const name = Array.from({ length: 1 + r.int(4) }, () => r.pick(WORDS)).join(' ');
      const tankName = r.pick(['Main tank', 'Tank <North>', 'Pump & Store', 'Dam "B"']);
      const week = `${2025 + r.int(3)}-W${String(1 + r.int(52)).padStart(2, '0')}`;
      const sheet = createWeeklySheet({
        id: `s-${seed}`, businessCode: 'KARO', tankCode: r.pick(['TA1', 'T01', 'TA10']), tankEntityId: 'tank-1', tankAccountId: 'acc',
        isoWeek: week, plannedRows: r.pick([0, 1, 10, 20, 25, r.int(40)]), createdAt: '2026-01-01T00:00:00.000Z',
      });
      const meta = { businessName: name, vatNumber: r.pick(['', '4123456789']), tankName, tankLocation: r.pick(['', 'Yard <2>']), capacityLitres: r.pick([0, 5000]) };
      const html = await buildSheetPrintHtml(sheet, meta);
      const pages = withClosePage(sheet.pages);
      const sections = html.split('<section ').slice(1);
      expect(sections).toHaveLength(pages.length);
      for (const [i, page] of pages.entries()) {
        const n = i + 1;
        const section = sections[i]!;
        expect(section).toContain(`PAGE ${n} OF ${pages.length}`);
        const rows = [...section.matchAll(/<tr data-row="(\d+)">/g)].map((m) => Number(m[1]));
        if (page.kind === 'close') {
          expect(rows).toEqual([]);
        } else {
          const last = page.rowEnd === 0 ? page.rowStart : page.rowEnd;
          expect(rows).toEqual(Array.from({ length: last - page.rowStart + 1 }, (_, k) => page.rowStart + k));
          expect(section).toContain(`repeat(${rows.length}, ${Number((rowHeightOf(n) * GRID_SCALE).toFixed(4))}mm)`);
        }
        const payload = pageQrPayload({
          sheetId: sheet.identity.sheetId, pageNumber: n, totalPages: pages.length, formVersion: 'v1', businessName: name,
          tankLabel: tankLabel({ name: tankName, code: sheet.identity.tankCode }), isoWeek: week, weekStart: isoWeekRange(week).start, weekEnd: isoWeekRange(week).end,
        });
        expect(section).toContain(`<img class="page-qr" src="${await qrSvgDataUrl(payload, page.kind === 'close' ? 140 : 88)}"`);
        expect(section).toContain(`<div class="value">${escapeHtml(name)}</div>`);
      }
      // No record value reaches the markup unescaped.
      for (const value of [name, tankName, meta.tankLocation]) if (value.length > 2 && /[<>"&]/.test(value)) expect(html).not.toContain(value);
    }
  });
});
