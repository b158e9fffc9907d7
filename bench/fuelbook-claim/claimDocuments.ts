// Company documents of a busy farm for the claim benchmark: two controlled tanks, ten
// tractors and ten bakkies (mixed use), a weekly sheet and tank week per tank and week,
// 1,500 captured tank issues a month, and a review of every issue (the bakkies
// apportioned at 60 %, the tractors confirmed).
// The selected period is the third month (or the only one).
import type { DieselDocument, LitreMovement, TankWeek, WeeklySheet } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { isoWeekOf, isoWeekRange } from '../../apps/fuelbook/web/src/lib/model/isoWeeks.ts';
import { buildItemReviewEvent } from '../../apps/fuelbook/web/src/lib/claim/itemReviews.ts';
import { claimFixture, weekSheet } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture.ts';
import { reviewReportOf } from '../../apps/fuelbook/web/src/lib/claim/testing/reviewSteps.ts';

const TANKS = ['acc-tank-1', 'acc-tank-2'];

function monthsOf(count: number, year: number, first: number): { id: string; start: string; end: string }[] {
  return Array.from({ length: count }, (_, i) => {
    const month = first + i;
    const last = new Date(Date.UTC(year, month, 0)).getUTCDate();
    const m = String(month).padStart(2, '0');
    return { id: `period-${year}-${m}`, start: `${year}-${m}-01`, end: `${year}-${m}-${last}` };
  });
}

/** `months` months from `first` of `year` (February 2027 is exactly four ISO weeks). */
export function busyFarm(months: number, year = 2026, first = 1, issuesPerMonth = 1500): DieselDocument {
  const base = claimFixture();
  const periods = monthsOf(months, year, first);
  const machines = Array.from({ length: 20 }, (_, i) => {
    const bakkie = i % 2 === 1;
    const code = `${bakkie ? 'BK' : 'TR'}${String(i + 1).padStart(2, '0')}`;
    return {
      account: { id: `acc-${code}`, kind: 'asset' as const, label: code, entityId: `asset-${code}`, active: true },
      asset: { id: `asset-${code}`, code, name: code, assetType: bakkie ? ('Bakkie' as const) : ('Tractor' as const), accountId: `acc-${code}`, defaultUsage: bakkie ? ('mixed' as const) : ('eligible' as const), active: true },
    };
  });
  const weeks = new Set<string>();
  for (const p of periods) for (let d = new Date(`${p.start}T00:00:00Z`); d.toISOString().slice(0, 10) <= p.end; d.setUTCDate(d.getUTCDate() + 1)) weeks.add(isoWeekOf(d.toISOString().slice(0, 10)));
  const sheets: WeeklySheet[] = [];
  const tankWeeks: TankWeek[] = [];
  for (const week of weeks) {
    const range = isoWeekRange(week);
    TANKS.forEach((tank, t) => {
      const sheet = { ...weekSheet(`sheet-${t + 1}-${week}`, week, range.start, range.end), tankAccountId: tank, identity: { ...weekSheet('x', week, '', '').identity, sheetId: `KARO-TA${t + 1}-${week}`, tankCode: `TA${t + 1}` } };
      sheets.push(sheet);
      tankWeeks.push({ id: `tw-${sheet.id}`, tankAccountId: tank, tankEntityId: `tank-${t + 1}`, isoWeek: week, weekStart: range.start, weekEnd: range.end, openingMl: 0, physicalClosingMl: null, acceptedClosingMl: null, notes: '' });
    });
  }
  const movements: LitreMovement[] = [...base.movements];
  const captureRows: DieselDocument['captureRows'] = [];
  const rowsOnSheet = new Map<string, number>();
  for (const p of periods) {
    const days = Number(p.end.slice(8));
    for (let i = 0; i < issuesPerMonth; i++) {
      const date = `${p.start.slice(0, 8)}${String(1 + (i % days)).padStart(2, '0')}`;
      const tank = i % 2;
      const sheet = sheets.find((s) => s.tankAccountId === TANKS[tank] && s.weekStart <= date && date <= s.weekEnd)!;
      const rowNumber = (rowsOnSheet.get(sheet.id) ?? 0) + 1;
      rowsOnSheet.set(sheet.id, rowNumber);
      const machine = machines[i % machines.length];
      const id = `mv-${p.id}-${i}`;
      captureRows.push({ id: `row-${id}`, sheetId: sheet.id, rowNumber, date, time: '07:00', assetCode: machine.asset.code, litres: 50 + (i % 97), meterReading: null, operatorCode: 'OP1', activityCode: 'PLOUGH', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '' });
      movements.push({ id, type: 'tank_issue', status: 'posted', date, litresMl: (50 + (i % 97)) * 1000 + (i % 1000), sourceAccountId: TANKS[tank], destinationAccountId: machine.account.id, sheetId: sheet.id, sheetRowId: `row-${id}`, activityCode: 'PLOUGH', memo: '', createdAt: '' });
    }
    movements.push({ id: `mv-purchase-${p.id}`, type: 'purchase', status: 'posted', date: p.start, litresMl: 200_000_000, sourceAccountId: 'acc-supplier', destinationAccountId: TANKS[0], purchaseId: `purchase-${p.id}`, memo: '', createdAt: '' });
  }
  let doc: DieselDocument = {
    ...base,
    accounts: [...base.accounts, { id: TANKS[1], kind: 'tank', label: 'Tank TA2', entityId: 'tank-2', active: true }, ...machines.map((m) => m.account)],
    tanks: [...base.tanks, { ...base.tanks[0], id: 'tank-2', code: 'TA2', accountId: TANKS[1] }],
    assets: machines.map((m) => m.asset),
    periods: periods.map((p) => ({ id: p.id, periodType: 'Monthly' as const, startDate: p.start, endDate: p.end, label: p.start.slice(0, 7), status: 'Draft' as const, reviewerNotes: '' })),
    selectedPeriodId: periods[Math.min(2, periods.length - 1)].id,
    purchases: periods.map((p) => ({ ...base.purchases[0], id: `purchase-${p.id}`, date: p.start, litresMl: 200_000_000, destinations: [{ ...base.purchases[0].destinations[0], litresMl: 200_000_000 }] })),
    movements, captureRows, sheets, tankWeeks,
  };
  // One review of every issue, made against the document as it stood.
  const events: Record<string, unknown>[] = [];
  for (const p of doc.periods) {
    const report = reviewReportOf({ ...doc, selectedPeriodId: p.id });
    for (const line of report.lines) {
      const mixed = line.systemResult.bucket === 'mixed';
      const result = buildItemReviewEvent({
        eventId: `eligibility-review-${line.movement.id}`, period: report.period, line, decision: mixed ? 'mixed_apportionment' : 'confirm_eligible',
        eligiblePercentage: mixed ? 60 : undefined, reviewerInitials: 'AB', reviewedAt: '2026-04-02T09:00:00Z', note: mixed ? 'Trip log' : '',
      });
      if (result.ok) events.push(result.event);
    }
  }
  doc = { ...doc, eligibilityReviewEvents: events };
  return doc;
}
