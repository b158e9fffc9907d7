import { describe, expect, it } from 'vitest';
import { TANK_ACCOUNT } from '../../lib/claim/testing/claimFixture.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { buildTankReconciliation } from './tankReconciliation.ts';
import { WEEK_ID, tankFixture, withWeek10 } from './testing/tankFixture.ts';

const ta1 = (doc: DieselDocument) => {
  const recon = buildTankReconciliation(doc, 'tank-1');
  if (!recon) throw new Error('TA1 is missing');
  return recon;
};

describe('week status', () => {
  it.each([
    { name: 'no dip and nothing posted awaits the dip', closing: {}, variances: [], status: 'Awaiting dip', warning: '2026-W10 is awaiting a physical closing dip.' },
    { name: 'an accepted closing without a physical dip needs correction', closing: { accepted: 1700 }, variances: [], status: 'Needs correction' },
    { name: 'a variance movement without a physical dip needs correction', closing: {}, variances: [{ litres: 50, direction: 'out' as const }], status: 'Needs correction' },
    { name: 'physical equal to expected, accepted, no variance movement', closing: { physical: 1700, accepted: 1700 }, variances: [], status: 'Balanced', warning: null },
    {
      name: 'the same balanced week with one variance movement',
      closing: { physical: 1700, accepted: 1700 },
      variances: [{ litres: 100, direction: 'out' as const }],
      status: 'Needs correction',
      warning: '2026-W10 needs correction before its reconciliation is current.',
    },
    {
      name: '100 L short, accepted, one variance movement of 100 L out',
      closing: { physical: 1600, accepted: 1600 },
      variances: [{ litres: 100, direction: 'out' as const }],
      status: 'Shortage recorded',
      warning: '2026-W10 records 100 L as an unexplained shortage excluded from the claim.',
    },
    { name: 'a shortage without its variance movement', closing: { physical: 1600, accepted: 1600 }, variances: [], status: 'Needs correction' },
    {
      name: 'a shortage with two variance movements',
      closing: { physical: 1600, accepted: 1600 },
      variances: [{ litres: 60, direction: 'out' as const }, { litres: 40, direction: 'out' as const }],
      status: 'Needs correction',
    },
    {
      name: 'a shortage posted at the wrong size',
      closing: { physical: 1600, accepted: 1600 },
      variances: [{ litres: 90, direction: 'out' as const }],
      status: 'Needs correction',
    },
    { name: 'a dip not accepted', closing: { physical: 1600, accepted: null }, variances: [{ litres: 100, direction: 'out' as const }], status: 'Needs correction' },
    {
      name: 'a surplus posted into the tank',
      closing: { physical: 1750, accepted: 1750 },
      variances: [{ litres: 50, direction: 'in' as const }],
      status: 'Surplus review',
      warning: '2026-W10 has a stock surplus that remains a reconciliation control.',
    },
  ])('$name: $status', ({ closing, variances, status, warning }) => {
    const recon = ta1(withWeek10(tankFixture(), closing, variances));
    expect(recon.weeks).toHaveLength(1);
    expect(recon.weeks[0]!.status).toBe(status);
    if (warning !== undefined) expect(recon.currentWarning).toBe(warning);
  });

  it('reads the shortage week in litres, with its adjustment', () => {
    const week = ta1(withWeek10(tankFixture(), { physical: 1600, accepted: 1600 }, [{ litres: 100, direction: 'out', id: 'mv-var' }])).weeks[0]!;
    expect(week).toEqual({
      tankWeekId: WEEK_ID,
      isoWeek: '2026-W10',
      weekStart: '2026-03-02',
      weekEnd: '2026-03-08',
      openingLitres: 0,
      purchasesLitres: 2000,
      transfersInLitres: 0,
      issuesLitres: 300,
      transfersOutLitres: 0,
      recordedLossesLitres: 0,
      expectedClosingLitres: 1700,
      physicalClosingLitres: 1600,
      signedRawVarianceLitres: -100,
      unexplainedShortageLitres: 100,
      postedAdjustmentLitres: -100,
      finalLedgerClosingLitres: 1600,
      status: 'Shortage recorded',
      adjustmentMovementId: 'mv-var',
      adjustmentDirection: 'out',
    });
  });
});

describe('tank position and history', () => {
  it('shows a reversed purchase as two lines and leaves both out of the effective totals', () => {
    const recon = ta1(tankFixture());
    expect(
      recon.lines.map((l) => [l.movementId, l.typeLabel, l.direction, l.litres, l.balanceAfterLitres, l.status, l.counterparty, l.reference, l.auditLabel]),
    ).toEqual([
      ['mv-purchase-1', 'Purchase in', 'in', 2000, 2000, 'posted', 'Supplier', 'Purchase purchase-1', 'Posted'],
      ['mv-issue-1', 'Issued to machine', 'out', 300, 1700, 'posted', 'TR01: John Deere 6120', 'Sheet sheet-w10', 'Posted'],
      ['mv-purchase-500', 'Purchase in', 'in', 500, 2200, 'voided', 'Supplier', 'Purchase purchase-500', 'Voided original · reversed by mv-purchase-500-rev'],
      [
        'mv-purchase-500-rev',
        'Reversal',
        'out',
        500,
        1700,
        'posted',
        'Supplier',
        'Purchase purchase-500 · Reverses mv-purchase-500',
        'Posted reversal of mv-purchase-500',
      ],
    ]);
    expect([recon.totalInLitres, recon.totalOutLitres, recon.balanceLitres, recon.freeSpaceLitres]).toEqual([2000, 300, 1700, 3300]);
  });

  it('names variance lines by direction and the tank week by its ISO week', () => {
    const doc = withWeek10(tankFixture(), { physical: 1750, accepted: 1750 }, [{ litres: 50, direction: 'in', id: 'mv-in' }]);
    const withOut = withWeek10(tankFixture(), { physical: 1600, accepted: 1600 }, [{ litres: 100, direction: 'out', id: 'mv-out' }]);
    const line = (d: DieselDocument, id: string) => ta1(d).lines.find((l) => l.movementId === id)!;
    expect([line(doc, 'mv-in').typeLabel, line(doc, 'mv-in').reference, line(doc, 'mv-in').counterparty]).toEqual([
      'Surplus stock adjustment',
      'Tank week 2026-W10',
      'Unexplained variance',
    ]);
    expect(line(withOut, 'mv-out').typeLabel).toBe('Unexplained shortage adjustment');
  });

  it('gives the latest accepted dip by week start', () => {
    let doc = withWeek10(tankFixture(), { physical: 1700, accepted: 1700 });
    doc = {
      ...doc,
      tankWeeks: [
        ...doc.tankWeeks,
        { ...doc.tankWeeks[0]!, id: 'tw-w11', isoWeek: '2026-W11', weekStart: '2026-03-09', weekEnd: '2026-03-15', physicalClosingMl: null, acceptedClosingMl: null },
      ],
    };
    const recon = ta1(doc);
    expect(recon.weeks.map((w) => [w.isoWeek, w.status, w.openingLitres])).toEqual([
      ['2026-W11', 'Awaiting dip', 1700],
      ['2026-W10', 'Balanced', 0],
    ]);
    expect(recon.latestAcceptedDip).toEqual({ litres: 1700, date: '2026-03-08', acceptedAt: '2026-04-02T08:00:00.000Z', isoWeek: '2026-W10' });
    expect(recon.currentWarning).toBe('2026-W11 is awaiting a physical closing dip.');
  });

  it.each([
    {
      name: 'a negative balance',
      change: (doc: DieselDocument) => ({ ...doc, movements: doc.movements.map((m) => (m.id === 'mv-issue-1' ? { ...m, litresMl: 2_500_000 } : m)) }),
      warning: 'The reconciled ledger balance is negative. Review missing inflows or incorrect issues.',
    },
    {
      name: 'a balance above capacity',
      change: (doc: DieselDocument) => ({ ...doc, tanks: doc.tanks.map((t) => (t.id === 'tank-1' ? { ...t, capacityLitres: 1000 } : t)) }),
      warning: "The reconciled ledger balance exceeds the tank's physical capacity. Review duplicate inflows or an incorrect opening balance.",
    },
  ])('warns of $name before any week', ({ change, warning }) => {
    const recon = ta1(change(withWeek10(tankFixture(), { physical: 1700, accepted: 1700 })));
    expect(recon.currentWarning).toBe(warning);
    expect(recon.freeSpaceLitres).toBeGreaterThanOrEqual(0);
    expect(recon.freeSpaceLitres).toBeLessThanOrEqual(recon.capacityLitres);
  });

  it('knows no tank it does not have, and a tank without weeks or movements', () => {
    const doc = tankFixture();
    expect(buildTankReconciliation(doc, 'tank-none')).toBeNull();
    const ta7 = buildTankReconciliation(doc, 'tank-ta7')!;
    expect([ta7.lines, ta7.weeks, ta7.currentWarning, ta7.latestAcceptedDip, ta7.freeSpaceLitres]).toEqual([[], [], null, null, 2000]);
    const ta10 = buildTankReconciliation(doc, 'tank-ta10')!;
    expect(ta10.lines.map((l) => [l.typeLabel, l.counterparty, l.memo, l.balanceAfterLitres])).toEqual([
      ['Opening dip', 'Unexplained variance', 'Opening dip for TA10', 4000],
    ]);
    expect(doc.movements.some((m) => m.destinationAccountId === 'acc-tank-ta7')).toBe(false);
    expect(TANK_ACCOUNT).toBe('acc-tank-1');
  });
});
