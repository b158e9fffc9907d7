// The fictional Tolvar Demo Orchard Farm in each sample state the guide's screenshots show,
// built step by step with fuelbook's own model and claim builders: the company and its July
// 2026 period, tank TA1 with its opening dip, the machines and activities, the Demo Fuel Co
// purchase, week 2026-W30's sheet with 2,275 L of issues, and the closing dip 12 L short.
import type { GuideScenario } from '../../apps/fuelbook/web/src/features/guide/fuelGuideScreenshots';
import { GUIDE_RECORDS } from '../../apps/fuelbook/web/src/features/guide/fuelGuideScreenshots';
import { acceptClosingDip } from '../../apps/fuelbook/web/src/lib/checkIn/acceptClosingDip';
import { reviewIssue, reviewReportOf, vat201ReviewOf } from '../../apps/fuelbook/web/src/lib/claim/testing/reviewSteps';
import { buildSignoffEvent } from '../../apps/fuelbook/web/src/lib/claim/signoff';
import { buildVat201ReviewEvent } from '../../apps/fuelbook/web/src/lib/claim/vat201Review';
import { createEmptyDocument, SUPPLIER_ACCOUNT_ID, type AssetType, type CaptureRow, type DefaultUsage, type DieselDocument, type Purchase } from '../../apps/fuelbook/web/src/lib/model/document';
import { postMovement } from '../../apps/fuelbook/web/src/lib/model/ledger';
import { litresToMl } from '../../apps/fuelbook/web/src/lib/model/units';
import { recordClaimSupportExport, syncPeriodSummary } from '../../apps/fuelbook/web/src/lib/model/periods';
import { buildClaimWorkspace } from '../../apps/fuelbook/web/src/lib/claim/claimWorkspace';
import { buildClaimSupportExportEvent } from '../../apps/fuelbook/web/src/features/exports/exportEvent';
import { postPurchase } from '../../apps/fuelbook/web/src/lib/model/purchases';
import { addAsset, addTankToDocument, createAsset, createTank, openingSourceAccountId } from '../../apps/fuelbook/web/src/lib/model/setup';
import { businessCodeOf, createWeeklySheet } from '../../apps/fuelbook/web/src/lib/model/sheets';
import { ensureTankWeekForSheet, reconcileTankWeek, summarizePeriodTankVariance } from '../../apps/fuelbook/web/src/lib/model/tankWeeks';
import { lockPeriod } from '../../apps/fuelbook/web/src/lib/weekClose/periodControl';
import { buildResolution, resolutionChoices, resolveException } from '../../apps/fuelbook/web/src/lib/weekClose/resolveException';

export const FARM_NAME = 'Tolvar Demo Orchard Farm';
const T0 = '2026-07-01T06:00:00.000Z';
const PERIOD_ID = 'guide-period-2026-07';
const TANK_ID = 'guide-tank-ta1';

function must<T extends { ok: boolean }>(result: T, what: string): Extract<T, { ok: true }> {
  if (!result.ok) throw new Error(`${what} was refused: ${JSON.stringify(result)}`);
  return result as Extract<T, { ok: true }>;
}

function companyReady(): DieselDocument {
  const empty = createEmptyDocument(T0);
  let doc: DieselDocument = {
    ...empty,
    onboardingComplete: true,
    business: {
      ...empty.business, id: 'guide-business', name: FARM_NAME, contactName: 'Demo Farm Manager', reviewerInitials: 'TD',
      vatNumber: '4987654321', dieselRefundRegistered: true, sector: 'Farming', notes: 'Fictional guide sample',
    },
    periods: [{ id: PERIOD_ID, periodType: 'Monthly', startDate: '2026-07-01', endDate: '2026-07-31', label: '2026-07', status: 'Draft', reviewerNotes: '' }],
    selectedPeriodId: PERIOD_ID,
    defaultVatPeriodType: 'Monthly',
    refundRatePerLitre: 0.3913,
    tankVarianceTolerancePercent: 2,
  };
  const tank = must(createTank({
    existingTanks: doc.tanks, accounts: doc.accounts, movements: doc.movements, openingSourceAccountId: openingSourceAccountId(doc.accounts),
    draft: { name: 'Main Farm Tank', location: 'Packshed yard', capacityLitres: 5000, currentDipLitres: 1250 },
    code: 'TA1', id: TANK_ID, date: '2026-07-01', now: T0,
  }), 'the tank');
  doc = addTankToDocument(doc, tank.result);
  return syncPeriodSummary(doc);
}

const MACHINES: { id: string; code: string; name: string; assetType: AssetType; defaultUsage: DefaultUsage }[] = [
  { id: GUIDE_RECORDS.tractor, code: 'TR01', name: 'Orchard tractor', assetType: 'Tractor', defaultUsage: 'eligible' },
  { id: GUIDE_RECORDS.bakkie, code: 'BK01', name: 'Farm bakkie', assetType: 'Bakkie', defaultUsage: 'mixed' },
  { id: GUIDE_RECORDS.generator, code: 'GE01', name: 'Yard generator', assetType: 'Generator', defaultUsage: 'non_eligible' },
  { id: 'guide-asset-sprayer', code: 'AS01', name: 'Orchard sprayer', assetType: 'Other', defaultUsage: 'eligible' },
];

function partialSetup(): DieselDocument {
  let doc = companyReady();
  for (const m of MACHINES) {
    const made = must(createAsset({ existingAssets: doc.assets, accounts: doc.accounts, name: m.name, assetType: m.assetType, code: m.code, id: m.id }), m.code);
    doc = addAsset(doc, { ...made.asset, defaultUsage: m.defaultUsage }, made.accounts);
  }
  return {
    ...doc,
    activities: [
      { id: GUIDE_RECORDS.orchard, code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying', active: true },
      { id: 'guide-activity-road', code: 'ROAD', name: 'Public road travel', defaultEligibility: 'non_qualifying', active: true },
      { id: 'guide-activity-depends', code: 'DEPENDS', name: 'Depends on the task', defaultEligibility: 'review', active: true },
    ],
    operators: [{ id: 'guide-operator-op01', code: 'OP01', name: 'Demo operator', active: true }],
  };
}

const PURCHASE: Purchase = {
  id: 'guide-purchase-demo-fuel', date: '2026-07-20', supplier: 'Demo Fuel Co', invoiceNumber: 'DFC-20726', litresMl: 3_000_000,
  amountExVat: 54_000, vatAmount: 8_100, amountInclVat: 62_100, destinationKind: 'tank',
  destinations: [{ kind: 'tank', entityId: TANK_ID, accountId: `acc-${TANK_ID}`, litresMl: 3_000_000 }],
  sourceDocumentReference: 'DFC-20726.pdf', notes: '', createdAt: T0, updatedAt: T0,
};

function weeklyGenerated(): DieselDocument {
  let doc = partialSetup();
  const posted = postPurchase(PURCHASE, SUPPLIER_ACCOUNT_ID, doc.accounts, doc.movements, doc.purchases, doc.tanks, doc.assets, doc.portableBatches ?? [], () => 'guide-mv-purchase', T0);
  if (!posted.ok) throw new Error(`the purchase was refused: ${posted.errors.join(' ')}`);
  doc = { ...doc, purchases: [PURCHASE], movements: posted.movements };
  const sheet = { ...createWeeklySheet({
    id: GUIDE_RECORDS.sheet, businessCode: businessCodeOf(FARM_NAME), tankCode: 'TA1', tankEntityId: TANK_ID, tankAccountId: `acc-${TANK_ID}`,
    isoWeek: '2026-W30', plannedRows: 20, createdAt: '2026-07-19T16:00:00.000Z',
  }), status: 'Printed' as const };
  doc = { ...doc, sheets: [sheet] };
  return ensureTankWeekForSheet(doc, sheet, '2026-07-19T16:00:00.000Z').doc;
}

// The week's issues as written on the sheet: 2,275 L in all.
const ISSUES = [
  { id: 'guide-movement-tractor', asset: 'TR01', account: GUIDE_RECORDS.tractor, litres: 1050, activity: 'ORCH', date: '2026-07-20', meter: 4120 },
  { id: GUIDE_RECORDS.bakkieIssue, asset: 'BK01', account: GUIDE_RECORDS.bakkie, litres: 325, activity: 'ORCH', date: '2026-07-21', meter: 88450 },
  { id: 'guide-movement-generator', asset: 'GE01', account: GUIDE_RECORDS.generator, litres: 450, activity: 'DEPENDS', date: '2026-07-22', meter: null },
  { id: 'guide-movement-sprayer', asset: 'AS01', account: 'guide-asset-sprayer', litres: 350, activity: 'ORCH', date: '2026-07-23', meter: 1310 },
  { id: 'guide-movement-bakkie-road', asset: 'BK01', account: GUIDE_RECORDS.bakkie, litres: 100, activity: 'ROAD', date: '2026-07-24', meter: 88710 },
] as const;

function rowOf(issue: (typeof ISSUES)[number], n: number, change: Partial<CaptureRow> = {}): CaptureRow {
  return {
    id: `guide-row-${n}`, sheetId: GUIDE_RECORDS.sheet, rowNumber: n, date: issue.date, time: '07:30', assetCode: issue.asset, litres: issue.litres,
    meterReading: issue.meter, operatorCode: 'OP01', activityCode: issue.activity, locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '',
    ...change,
  };
}

// The returned sheet, signed by the foreman, with its rows as captured.
const withRows = (doc: DieselDocument, rows: CaptureRow[], status: DieselDocument['sheets'][number]['status']): DieselDocument => ({
  ...doc,
  captureRows: rows,
  sheets: doc.sheets.map((s) => (s.id === GUIDE_RECORDS.sheet ? { ...s, status, closeBlock: { ...s.closeBlock, foremanSignaturePresent: true } } : s)),
});

function capturePosted(): DieselDocument {
  let doc = withRows(weeklyGenerated(), ISSUES.map((issue, i) => rowOf(issue, i + 1)), 'Posted');
  let movements = doc.movements;
  ISSUES.forEach((issue, i) => {
    const posted = postMovement(doc.accounts, movements, {
      id: issue.id, type: 'tank_issue', date: issue.date, litresMl: issue.litres * 1000, sourceAccountId: `acc-${TANK_ID}`,
      destinationAccountId: `acc-${issue.account}`, sheetId: GUIDE_RECORDS.sheet, sheetRowId: `guide-row-${i + 1}`,
      activityCode: issue.activity, operatorCode: 'OP01', memo: `Sheet TOLV-TA1-2026-W30 row ${i + 1}`, createdAt: '2026-07-27T08:00:00.000Z',
      ...(issue.meter === null ? {} : { meterReading: issue.meter }),
    });
    if (!posted.ok) throw new Error(`issue ${issue.id} was refused: ${posted.error.message}`);
    movements = posted.movements;
  });
  doc = { ...doc, movements };
  return doc;
}

function withDip(doc: DieselDocument, shortMl: number): DieselDocument {
  const week = doc.tankWeeks[0];
  const expected = reconcileTankWeek(doc, week).expectedClosingMl;
  const outcome = acceptClosingDip(doc, { tankWeekId: week.id, sheetId: GUIDE_RECORDS.sheet, physicalClosingMl: expected - shortMl, acceptedAt: '2026-07-27T09:00:00.000Z', acceptedBy: 'TD' });
  if (!outcome.ok) throw new Error(`the closing dip was refused: ${JSON.stringify(outcome)}`);
  const next = outcome.doc;
  return { ...next, exceptions: next.exceptions.map((e, i) => (i === 0 ? { ...e, id: GUIDE_RECORDS.shortage } : e)) };
}

const shortage = () => withDip(capturePosted(), 12_000);

// The shortage explained at the close: a leaking valve found and repaired.
function shortageExplained(doc: DieselDocument): DieselDocument {
  const at = '2026-07-28T07:30:00.000Z';
  return {
    ...doc,
    exceptions: doc.exceptions.map((e) => {
      if (e.id !== GUIDE_RECORDS.shortage) return e;
      const [record] = resolutionChoices(e.kind);
      return resolveException(e, buildResolution(e, record, 'TD', at, 'Leaking outlet valve found and repaired; 12 L stays excluded'));
    }),
  };
}

function reviewed(): DieselDocument {
  let doc = shortageExplained(shortage());
  doc = reviewIssue(doc, GUIDE_RECORDS.bakkieIssue, 'mixed_apportionment', { percentage: 40, note: 'Logbook: 40% of trips between orchard blocks', at: '2026-07-28T08:00:00.000Z' });
  return reviewIssue(doc, 'guide-movement-generator', 'confirm_non_eligible', { note: 'Generator powers the packshed office', at: '2026-07-28T08:10:00.000Z' });
}

function signedOff(): DieselDocument {
  const doc = reviewed();
  // The tank controls of the period, as the claim summary hands them to the review.
  const tank = summarizePeriodTankVariance(doc, '2026-07-01', '2026-07-31');
  const controls = {
    recordedKnownLossMl: 0, unexplainedShortageMl: litresToMl(tank.unexplainedShortageLitres),
    tankSurplusMl: litresToMl(tank.tankSurplusLitres), signedTankVarianceMl: litresToMl(tank.signedTankVarianceLitres),
  };
  const signed = must(buildSignoffEvent({
    eventId: 'guide-signoff', report: reviewReportOf(doc, controls), reviewerInitials: 'TD', signedOffAt: '2026-07-28T09:00:00.000Z', note: 'Every July issue classified; TA1 reconciled',
  }), 'the sign-off');
  return { ...doc, eligibilitySignoffEvents: [...doc.eligibilitySignoffEvents, signed.event] };
}

function exportReady(): DieselDocument {
  const doc = signedOff();
  const at = '2026-07-28T10:00:00.000Z';
  const review = must(buildVat201ReviewEvent({
    eventId: 'guide-vat201-review', report: vat201ReviewOf(doc, at), reviewerInitials: 'TD', reviewedAt: at, note: 'Invoices and tank week agreed to the ledger',
  }), 'the VAT201 review');
  return { ...doc, vat201ReviewEvents: [...doc.vat201ReviewEvents, review.event], checklist: { ...doc.checklist, vat201ReviewedAt: review.event.reviewedAt } };
}

function completed(): DieselDocument {
  const doc = exportReady();
  const generatedAt = '2026-07-29T10:00:00.000Z';
  const event = buildClaimSupportExportEvent(buildClaimWorkspace(doc, { generatedAt }), {
    filename: 'Tolvar_Diesel_Evidence_Tolvar_Demo_Orchard_Farm_2026_07.xlsx', mode: 'final', generatedAt, workbookInputFingerprint: 'guide-sample',
  });
  return lockPeriod(recordClaimSupportExport(doc, event), 'TD', '2026-07-29T11:00:00.000Z');
}

/** The farm's document in a sample state; "sample-demo" is opened in the program itself. */
export function demoFarm(scenario: GuideScenario): DieselDocument {
  const rows = ISSUES.map((issue, i) => rowOf(issue, i + 1));
  switch (scenario) {
    case 'empty-setup': return createEmptyDocument(T0);
    case 'company-ready': return companyReady();
    case 'partial-setup': return partialSetup();
    case 'purchase-ready': return partialSetup();
    case 'weekly-generated': return weeklyGenerated();
    case 'capture-import':
    case 'capture-prefill': return withRows(weeklyGenerated(), [], 'Returned');
    case 'capture-manual': return withRows(weeklyGenerated(), rows, 'Returned');
    case 'capture-validation': return withRows(weeklyGenerated(), rows.map((r, i) => (i === 2 ? { ...r, assetCode: 'GE10' } : r)), 'Returned');
    case 'capture-void-replacement': return withRows(weeklyGenerated(), [
      ...rows.map((r, i) => (i === 1 ? { ...r, litres: 352, voided: true, voidInitials: 'TD', notes: 'Litres transposed on the sheet' } : r)),
      rowOf(ISSUES[1], 6, { id: 'guide-row-6', replacesRowId: 'guide-row-2' }),
    ], 'Returned');
    case 'capture-posted': return capturePosted();
    case 'balanced-tank': return withDip(capturePosted(), 0);
    case 'shortage':
    case 'attention': return shortage();
    case 'reviewed': return reviewed();
    case 'signed-off':
    case 'vat-ready': return signedOff();
    case 'export-ready': return exportReady();
    case 'completed':
    case 'sample-demo': return completed();
  }
}
