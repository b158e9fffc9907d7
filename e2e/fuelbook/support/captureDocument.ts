// A company prepared on disk for the capture walks, built through the model's own
// builders: tank TA1 with an opening dip the day before the week, two machines, two
// activities (or none), and the Printed weekly sheet of TA1 for the week holding `today`
// with its tank week.
import { addAsset, addTankToDocument, createAsset, createTank, openingSourceAccountId } from '../../../apps/fuelbook/web/src/lib/model/setup.ts';
import { createEmptyDocument, type DieselDocument, type WeeklySheet } from '../../../apps/fuelbook/web/src/lib/model/document.ts';
import { isoWeekOf, isoWeekRange } from '../../../apps/fuelbook/web/src/lib/model/isoWeeks.ts';
import { generateWeeklySheet } from '../../../apps/fuelbook/web/src/lib/sheetStatus/index.ts';

export interface CaptureCompany {
  doc: DieselDocument;
  sheet: WeeklySheet;
  weekStart: string;
}

function must<T>(result: { ok: true; result: T } | { ok: false; errors: string[] }): T {
  if (!result.ok) throw new Error(result.errors.join(' '));
  return result.result;
}

export function captureCompany(today: string, { openingLitres = 2000, activities = true } = {}): CaptureCompany {
  const now = `${today}T06:00:00.000Z`;
  const weekStart = isoWeekRange(isoWeekOf(today)).start;
  // The opening dip is taken the Sunday before, so it opens the sheet's tank week.
  const openingDay = new Date(Date.parse(`${weekStart}T00:00:00Z`) - 86_400_000).toISOString().slice(0, 10);
  let doc: DieselDocument = createEmptyDocument(now);
  doc = {
    ...doc,
    onboardingComplete: true,
    business: { ...doc.business, name: 'Karoo Boerdery (Pty) Ltd', contactName: 'Anna Botha', reviewerInitials: 'AB', vatNumber: '4123456789', dieselRefundRegistered: true },
  };
  const tank = must(createTank({
    existingTanks: doc.tanks, accounts: doc.accounts, movements: doc.movements, openingSourceAccountId: openingSourceAccountId(doc.accounts),
    draft: { name: 'Main tank', location: 'Yard', capacityLitres: 5000, currentDipLitres: openingLitres }, date: openingDay, now,
  }));
  doc = addTankToDocument(doc, tank);
  for (const [name, assetType] of [['John Deere 6120', 'Tractor'], ['Toyota Hilux', 'Bakkie']] as const) {
    const made = createAsset({ existingAssets: doc.assets, accounts: doc.accounts, name, assetType });
    if (!made.ok) throw new Error(made.errors.join(' '));
    doc = addAsset(doc, made.asset, made.accounts);
  }
  doc = {
    ...doc,
    activities: activities ? [
      { id: 'act-plough', code: 'PLOUGH', name: 'Ploughing', defaultEligibility: 'qualifying', active: true },
      { id: 'act-town', code: 'TOWN', name: 'Trip to town', defaultEligibility: 'non_qualifying', active: true },
    ] : [],
  };
  const generated = generateWeeklySheet(doc, { tank: doc.tanks[0], isoWeek: isoWeekOf(today), nowMs: Date.parse(now) });
  if (!generated.ok) throw new Error(generated.message);
  const sheet: WeeklySheet = { ...generated.sheet, status: 'Printed' };
  doc = { ...generated.doc, sheets: generated.doc.sheets.map((s) => (s.id === sheet.id ? sheet : s)) };
  return { doc, sheet, weekStart };
}

