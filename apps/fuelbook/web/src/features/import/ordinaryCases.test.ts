// Over ordinary inputs the two refinements change nothing: without a replaced sheet the
// sheets carrying a printed id are exactly those with that id, and a live row whose
// cells nobody typed over is flagged exactly by the rules for blank cells, register
// codes and the reader's doubts.
import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom.ts';
import { applyImportRun } from '../../lib/importDrafts/index.ts';
import { importFixture, importRun, pdfEvidence, rowReadings, SHEET_ID } from '../../lib/importDrafts/testing/importFixture.ts';
import type { SheetStatus, WeeklySheet } from '../../lib/model/document.ts';
import { sheetsWithPrintedId } from './importRouting.ts';
import { rowFlags } from './reviewItems.ts';

const STATUSES: SheetStatus[] = ['Generated', 'Printed', 'InField', 'Returned', 'Scanned', 'OcrReview', 'Imported', 'Posted', 'Reviewed', 'Locked', 'Missing'];

describe('ordinary inputs', () => {
  it('finds every sheet of a printed id when none was replaced', () => {
    const random = seededRandom(58);
    const base = importFixture().sheets[0];
    for (let round = 0; round < 200; round++) {
      const ids = ['KARO-TA1-2026-W10', 'KARO-TA1-2026-W11', 'KARO-TA2-2026-W10'];
      const sheets: WeeklySheet[] = Array.from({ length: 1 + Math.floor(random() * 5) }, (_, i) => ({
        ...base,
        id: `sheet-${round}-${i}`,
        status: STATUSES[Math.floor(random() * STATUSES.length)],
        identity: { ...base.identity, sheetId: ids[Math.floor(random() * ids.length)] },
      }));
      for (const id of ids) expect(sheetsWithPrintedId({ sheets }, id)).toEqual(sheets.filter((s) => s.identity.sheetId === id));
    }
  });

  it('flags a live row’s untouched cells by the blank, register and doubt rules alone', () => {
    const random = seededRandom(60);
    const pick = <T,>(xs: readonly T[]) => xs[Math.floor(random() * xs.length)];
    for (let round = 0; round < 100; round++) {
      const values = {
        date: pick(['2026-03-03', '2026-03-05']), assetCode: pick(['TR01', 'BK01', 'ZZ9']), litres: pick([40, 120.5]),
        activityCode: pick(['PLOUGH', 'TOWN', 'SPRAY']), operatorCode: pick(['OP1', 'OP7']),
      };
      const doubt = random() < 0.5;
      const warning = random() < 0.5 ? ['Check it against the paper sheet.'] : [];
      const applied = applyImportRun(importFixture(), {
        sheetId: SHEET_ID, run: importRun('pdf-1'), evidence: pdfEvidence(), closeCandidate: null, replacementConfirmed: false,
        rowCandidates: [rowReadings(1, values, { suggestionStatus: doubt ? 'review_required' : 'high_confidence_suggestion', validationWarnings: warning })],
      });
      if (applied.status !== 'applied') throw new Error(applied.status);
      const doc = applied.doc;
      const row = applied.rows.find((r) => r.rowNumber === 1)!;
      const flags = rowFlags(row, applied.run, doc);
      for (const field of ['date', 'assetCode', 'litres', 'activityCode', 'operatorCode'] as const) {
        const text = field === 'litres' ? (row.litres > 0 ? String(row.litres) : '') : String(row[field]);
        const register = { assetCode: doc.assets, activityCode: doc.activities, operatorCode: doc.operators }[field as string] as { code: string }[] | undefined;
        const expected = !text && field !== 'operatorCode'
          ? 'Blank — read the value from the paper sheet.'
          : text && register && !register.some((e) => e.code === text)
            ? `${text} is not in the register.`
            : warning.length > 0 ? warning[0] : doubt ? 'The reader was unsure — check the handwriting.' : undefined;
        expect(flags[field], `${round} ${field}`).toBe(expected);
      }
    }
  });
});
