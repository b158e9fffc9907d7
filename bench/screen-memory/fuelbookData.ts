// The company of fuelbook's screen-memory walk: a farm that has kept its diesel logbook
// through 2026 and is claiming November. Its year is the registers' busy year (10,000
// issues over 40 machines and 20 activity codes, a fifth of them direct garage fills),
// made into a company that is set up: the business registered, its activities
// classified (every fourth one non-qualifying), every weekly sheet signed by the
// foreman, a garage slip (a purchase) behind every direct fill, a bulk delivery into the
// main tank every Monday, each tank week closed on its dip, the twelve monthly claim
// periods, and January to October reviewed and signed off (mixed use apportioned at 60 %
// on the trip logs, issues whose evidence stays incomplete not claimed). The logbook
// keeps the busy year's faults: a tenth of the meter readings invalid, garage fills on
// the day of a tank issue that leave the meter order open, 3 % unknown activity codes;
// so about half of each month's issues need the accountant. November and December are
// not reviewed yet.
import type { DieselDocument, Purchase } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { periodFromDate, syncPeriodSummary } from '../../apps/fuelbook/web/src/lib/model/periods.ts';
import { postPurchase } from '../../apps/fuelbook/web/src/lib/model/purchases.ts';
import { ensureTankWeekForSheet } from '../../apps/fuelbook/web/src/lib/model/tankWeeks.ts';
import { buildItemReviewEvent } from '../../apps/fuelbook/web/src/lib/claim/itemReviews.ts';
import { claimFixture, withBalancedWeeks } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture.ts';
import { reviewReportOf, signOff } from '../../apps/fuelbook/web/src/lib/claim/testing/reviewSteps.ts';
import { busyYear, NOW } from '../fuelbook-registers/busyYear.ts';

const ISSUES = 10_000;
const MACHINES = 40;
const ACTIVITIES = 20;
/** The month being claimed. */
const CLAIMED_MONTH = 11;
const DELIVERY_LITRES = 26_000;
const PRICE_EX_VAT = 20; // rand per litre

const month = (m: number) => `2026-${String(m).padStart(2, '0')}`;

function invoice(id: string, date: string, supplier: string, number: string, litresMl: number, destinations: Purchase['destinations']): Purchase {
  const amountExVat = Math.round((litresMl / 1000) * PRICE_EX_VAT * 100) / 100;
  const vatAmount = Math.round(amountExVat * 15) / 100;
  return {
    id, date, supplier, invoiceNumber: number, litresMl, amountExVat, vatAmount, amountInclVat: Math.round((amountExVat + vatAmount) * 100) / 100,
    destinationKind: destinations[0]!.kind, destinations, sourceDocumentReference: `${number}.pdf`, notes: '', createdAt: NOW, updatedAt: NOW,
  };
}

/** The kept year, November selected. */
export function keptFarmYear(): DieselDocument {
  const year = busyYear(ISSUES, MACHINES, ACTIVITIES);
  const fixture = claimFixture();
  let doc: DieselDocument = {
    ...year,
    onboardingComplete: true,
    business: { ...fixture.business, name: 'Karoo Boerdery (Pty) Ltd', contactName: 'Annelie Botha' },
    refundRatePerLitre: fixture.refundRatePerLitre,
    activities: year.activities.map((a) => (a.defaultEligibility === 'review' ? { ...a, defaultEligibility: 'non_qualifying' } : a)),
    sheets: year.sheets.map((s) => ({ ...s, closeBlock: { ...s.closeBlock, foremanSignaturePresent: true } })),
  };

  // The garage slip behind each direct fill.
  const slips: Purchase[] = [];
  doc = {
    ...doc,
    movements: doc.movements.map((m) => {
      if (m.type !== 'garage_fill') return m;
      const asset = doc.assets.find((a) => a.accountId === m.destinationAccountId)!;
      const slip = invoice(`purchase-${m.id}`, m.date, 'Dorpstraat Garage', `SLIP-${m.id}`, m.litresMl, [
        { kind: 'direct_asset', entityId: asset.id, accountId: asset.accountId, litresMl: m.litresMl, meterReading: m.meterReading, activityCode: m.activityCode },
      ]);
      slips.push(slip);
      return { ...m, purchaseId: slip.id };
    }),
  };
  doc = { ...doc, purchases: slips };

  // A bulk delivery into the main tank every Monday, posted as the Purchases page posts one.
  const tank = doc.tanks[0]!;
  for (let day = new Date(Date.UTC(2026, 0, 5)), n = 1; day.getUTCFullYear() === 2026; day.setUTCDate(day.getUTCDate() + 7), n++) {
    const date = day.toISOString().slice(0, 10);
    const delivery = invoice(`purchase-bulk-${n}`, date, 'Karoo Fuels', `INV-${2600 + n}`, DELIVERY_LITRES * 1000, [
      { kind: 'tank', entityId: tank.id, accountId: tank.accountId, litresMl: DELIVERY_LITRES * 1000 },
    ]);
    const posted = postPurchase(delivery, doc.supplierAccountId, doc.accounts, doc.movements, doc.purchases, doc.tanks, doc.assets, doc.portableBatches, () => `mv-bulk-${n}`, NOW);
    if (!posted.ok) throw new Error(`delivery ${date}: ${posted.errors.join('; ')}`);
    doc = { ...doc, purchases: [...doc.purchases, delivery], movements: posted.movements };
  }

  // Each sheet's tank week, closed on a dip that agrees with the ledger.
  for (const sheet of [...doc.sheets].sort((a, b) => a.weekStart.localeCompare(b.weekStart))) doc = ensureTankWeekForSheet(doc, sheet, NOW).doc;
  doc = withBalancedWeeks(doc);

  const periods = Array.from({ length: 12 }, (_, i) => ({ ...periodFromDate('Monthly', `${month(i + 1)}-01`)!, id: `period-${month(i + 1)}` }));
  doc = { ...doc, periods };

  // January to October: the accountant's decision on every issue that needed one, then the sign-off.
  for (const period of periods.slice(0, CLAIMED_MONTH - 1)) {
    const reviewedAt = `${month(Number(period.startDate.slice(5, 7)) + 1)}-06T09:00:00.000Z`;
    const report = reviewReportOf({ ...doc, selectedPeriodId: period.id });
    const events: Record<string, unknown>[] = [];
    for (const line of report.lines) {
      if (line.status !== 'unreviewed') continue;
      const mixed = line.systemResult.bucket === 'mixed';
      const result = buildItemReviewEvent({
        eventId: `eligibility-review-${line.movement.id}`, period: report.period, line, decision: mixed ? 'mixed_apportionment' : 'confirm_non_eligible',
        eligiblePercentage: mixed ? 60 : undefined, reviewerInitials: 'AB', reviewedAt,
        note: mixed ? 'Trip log: 60 % on the farm' : 'Not claimed: evidence incomplete',
      });
      if (!result.ok) throw new Error(`${period.label} ${line.movement.id}: ${result.message}`);
      events.push(result.event);
    }
    doc = signOff({ ...doc, selectedPeriodId: period.id, eligibilityReviewEvents: [...doc.eligibilityReviewEvents, ...events] });
  }
  return syncPeriodSummary({ ...doc, selectedPeriodId: `period-${month(CLAIMED_MONTH)}`, updatedAt: NOW });
}
