// The company the written week-27 sheet belongs to: Acme Boerdery with tank T01, two
// tractors whose tanks hold 300 L, two activities, and the sheet printed; set up far
// enough for the program to open on its Dashboard.
import { createEmptyDocument, type DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import { META, SHEET } from './writtenSheetFixture';

export function acmeCompany(): DieselDocument {
  const doc = createEmptyDocument('2026-06-29T06:00:00.000Z');
  const asset = (code: string, name: string) => ({
    id: `asset-${code}`, code, name, assetType: 'Tractor' as const, accountId: `acc-${code}`, defaultUsage: 'eligible' as const, tankCapacityLitres: 300, active: true,
  });
  return {
    ...doc,
    onboardingComplete: true,
    business: { ...doc.business, name: 'Acme Boerdery', vatNumber: META.vatNumber, reviewerInitials: 'AB' },
    accounts: [...doc.accounts, { id: 'acc-tank-1', kind: 'tank', label: 'Tank T01', entityId: 'tank-1', active: true }],
    tanks: [{ id: 'tank-1', code: 'T01', name: 'Main', location: 'Yard', capacityLitres: 5000, accountId: 'acc-tank-1', active: true }],
    assets: [asset('TR01', 'Tractor one'), asset('TR02', 'Tractor two')],
    activities: [
      { id: 'act-plough', code: 'PLOUGH', name: 'Ploughing', defaultEligibility: 'qualifying', active: true },
      { id: 'act-spray', code: 'SPRAY', name: 'Spraying', defaultEligibility: 'qualifying', active: true },
    ],
    sheets: [{ ...SHEET, status: 'Printed' }],
  };
}
