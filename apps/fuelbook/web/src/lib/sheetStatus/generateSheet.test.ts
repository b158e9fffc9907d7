import { describe, expect, it } from 'vitest';
import { claimFixture } from '../claim/testing/claimFixture.ts';
import type { DieselDocument, SheetStatus } from '../model/document.ts';
import { generateWeeklySheet, NO_TANK_MESSAGE } from './generateSheet.ts';

const NOW = Date.UTC(2026, 3, 15, 9, 30);
const tank = (doc: DieselDocument) => doc.tanks[0];

function withWeek15Sheet(status: SheetStatus): DieselDocument {
  const doc = claimFixture();
  const made = generateWeeklySheet(doc, { tank: tank(doc), isoWeek: '2026-W15', nowMs: NOW - 1000 });
  if (!made.ok) throw new Error(made.message);
  return { ...made.doc, sheets: made.doc.sheets.map((s) => (s.identity.isoWeek === '2026-W15' ? { ...s, status } : s)) };
}

describe('generating a weekly sheet', () => {
  it('appends the sheet with its identity, twenty rows on two issue pages and a close page, and its tank week', () => {
    const doc = claimFixture();
    const made = generateWeeklySheet(doc, { tank: tank(doc), isoWeek: '2026-W15', nowMs: NOW });
    expect(made.ok).toBe(true);
    if (!made.ok) return;
    const id = `sheet-2026-W15-TA1-${NOW.toString(36)}`;
    expect(made.message).toBe(`Generated ${id} (3 pages).`);
    expect(made.sheet).toMatchObject({
      id, status: 'Generated', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1', weekStart: '2026-04-06', weekEnd: '2026-04-12',
      identity: { sheetId: 'KARO-TA1-2026-W15', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W15' },
    });
    expect(made.sheet.pages.map((p) => [p.kind, p.rowStart, p.rowEnd])).toEqual([['issue', 1, 10], ['issue', 11, 20], ['close', 0, 0]]);
    expect(made.doc.sheets).toEqual([...doc.sheets, made.sheet]);
    expect(made.doc.tankWeeks.filter((w) => w.isoWeek === '2026-W15')).toHaveLength(1);
    expect(made.doc.tankWeeks.find((w) => w.isoWeek === '2026-W15')?.openingMl).toBe(2_000_000);
  });

  it('uses "BIZ" as business code when the business has no name', () => {
    const doc = claimFixture();
    const made = generateWeeklySheet({ ...doc, business: { ...doc.business, name: '' } }, { tank: tank(doc), isoWeek: '2026-W15', nowMs: NOW });
    expect(made.ok && made.sheet.identity.sheetId).toBe('BIZ-TA1-2026-W15');
  });

  it.each<[SheetStatus, boolean]>([
    ['Replaced', true],
    ['Generated', false],
    ['Printed', false],
    ['Missing', false],
    ['Posted', false],
    ['Locked', false],
  ])('with a %s sheet for the tank and week, generating again is allowed: %s', (status, allowed) => {
    const doc = withWeek15Sheet(status);
    const made = generateWeeklySheet(doc, { tank: tank(doc), isoWeek: '2026-W15', nowMs: NOW });
    if (allowed) {
      expect(made.ok).toBe(true);
      expect(made.ok && made.doc.sheets.length).toBe(doc.sheets.length + 1);
      expect(made.ok && made.doc.tankWeeks.filter((w) => w.isoWeek === '2026-W15')).toHaveLength(1);
    } else {
      const existing = doc.sheets.find((s) => s.identity.isoWeek === '2026-W15');
      expect(made).toEqual({ ok: false, message: `A sheet already exists for TA1 · 2026-W15 (${existing?.id}). Use Print / PDF on that row.` });
    }
  });

  it.each([
    ['no tank', undefined, '2026-W15', NO_TANK_MESSAGE],
    ['week without W', 'tank', '2026-15', 'Enter the ISO week as YYYY-Www, for example 2026-W15.'],
    ['empty week', 'tank', '', 'Enter the ISO week as YYYY-Www, for example 2026-W15.'],
    ['one-digit week', 'tank', '2026-W5', 'Enter the ISO week as YYYY-Www, for example 2026-W15.'],
  ])('refuses %s and generates nothing', (_why, which, isoWeek, message) => {
    const doc = claimFixture();
    const made = generateWeeklySheet(doc, { tank: which ? tank(doc) : undefined, isoWeek, nowMs: NOW });
    expect(made.ok).toBe(false);
    expect(!made.ok && made.message).toBe(message);
  });
});
