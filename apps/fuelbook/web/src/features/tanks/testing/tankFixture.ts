// Tanks of the March 2026 fixture company for the tanks page's tests: TA1 with its
// week 10 (2 000 L bought, 300 L issued, a 500 L purchase voided by its reversal), and
// two more tanks, ta7 and TA10 (opening dip 4 000 L), so the next code is TA11.
import { FIXTURE_TIME, TANK_ACCOUNT, claimFixture, withIssue } from '../../../lib/claim/testing/claimFixture.ts';
import type { DieselDocument, LitreMovement, TankWeek } from '../../../lib/model/document.ts';
import { postMovement, voidMovement } from '../../../lib/model/ledger.ts';
import { addTankToDocument, createTank, openingSourceAccountId } from '../../../lib/model/setup.ts';

export const WEEK_ID = 'tw-sheet-w10';

function post(doc: DieselDocument, result: ReturnType<typeof postMovement>): DieselDocument {
  if (!result.ok) throw new Error(result.error.message);
  return { ...doc, movements: result.movements };
}

function addTank(doc: DieselDocument, code: string, name: string, capacity: number, dip: number): DieselDocument {
  const created = createTank({
    existingTanks: doc.tanks,
    accounts: doc.accounts,
    movements: doc.movements,
    openingSourceAccountId: openingSourceAccountId(doc.accounts),
    draft: { name, location: '', capacityLitres: capacity, currentDipLitres: dip },
    code,
    id: `tank-${code.toLowerCase()}`,
    date: '2026-03-01',
    now: FIXTURE_TIME,
  });
  if (!created.ok) throw new Error(created.errors.join(' '));
  return addTankToDocument(doc, created.result);
}

/** TA1's week 10 with a reversed 500 L purchase and a 300 L issue: expected closing 1 700 L. */
export function tankFixture(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-issue-1', litresMl: 300_000 });
  doc = post(
    doc,
    postMovement(doc.accounts, doc.movements, {
      id: 'mv-purchase-500', type: 'purchase', date: '2026-03-04', litresMl: 500_000, sourceAccountId: 'acc-supplier',
      destinationAccountId: TANK_ACCOUNT, purchaseId: 'purchase-500', memo: 'Duplicate invoice', createdAt: '2026-03-04T10:00:00.000Z',
    }),
  );
  doc = post(doc, voidMovement(doc.accounts, doc.movements, 'mv-purchase-500', 'mv-purchase-500-rev', '2026-03-05T09:00:00.000Z'));
  doc = addTank(doc, 'ta7', 'Workshop tank', 2000, 0);
  doc = addTank(doc, 'TA10', 'North pump tank', 8000, 4000);
  return doc;
}

/** Week 10 of TA1 with the given closing dips (litres) and variance movements posted against it. */
export function withWeek10(
  doc: DieselDocument,
  closing: { physical?: number | null; accepted?: number | null },
  variances: { litres: number; direction: 'out' | 'in'; id?: string }[] = [],
): DieselDocument {
  const ml = (litres: number | null | undefined) => (typeof litres === 'number' ? litres * 1000 : null);
  const tankWeeks: TankWeek[] = doc.tankWeeks.map((w) =>
    w.id === WEEK_ID
      ? { ...w, physicalClosingMl: ml(closing.physical), acceptedClosingMl: ml(closing.accepted), acceptedAt: closing.accepted == null ? undefined : FIXTURE_TIME }
      : w,
  );
  const movements: LitreMovement[] = variances.map((v, index) => ({
    id: v.id ?? `mv-variance-${index + 1}`,
    type: 'variance',
    status: 'posted',
    date: '2026-03-08',
    litresMl: v.litres * 1000,
    sourceAccountId: v.direction === 'out' ? TANK_ACCOUNT : 'acc-unexplained',
    destinationAccountId: v.direction === 'out' ? 'acc-unexplained' : TANK_ACCOUNT,
    tankWeekId: WEEK_ID,
    memo: 'Week 10 dip variance',
    createdAt: '2026-03-09T08:00:00.000Z',
  }));
  return { ...doc, tankWeeks, movements: [...doc.movements, ...movements] };
}
