// The week-27 sheet of tank T01 and what its foreman wrote on it: three issue rows
// (one of them on page 2) and the office's close figures, for the written-sheet test
// and the recognition benchmark.
import { createWeeklySheet } from '../../../apps/fuelbook/web/src/lib/model/sheets';
import type { Writing } from './writtenSheet';

export const SHEET = createWeeklySheet({
  id: 'sheet-2026-W27-T01', businessCode: 'ACME', tankCode: 'T01', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1',
  isoWeek: '2026-W27', createdAt: '2026-06-29T06:00:00.000Z',
});
export const META = { businessName: 'Acme Boerdery', vatNumber: '4123456789', tankName: 'Main', tankLocation: 'Yard', capacityLitres: 5000 };
export const CONTEXT = {
  weekStart: '2026-06-29', weekEnd: '2026-07-05',
  assets: [{ code: 'TR01', name: 'Tractor one', active: true }, { code: 'TR02', name: 'Tractor two', active: true }],
  activities: [{ code: 'PLOUGH', name: 'Ploughing', active: true }, { code: 'SPRAY', name: 'Spraying', active: true }],
  operators: [], locations: [],
};
const row = (n: number, cells: Record<string, string>) =>
  Object.fromEntries(Object.entries(cells).map(([field, text]) => [`v1.page.${n <= 10 ? 1 : 2}.row.${String(n).padStart(2, '0')}.${field}`, text]));
export const WRITING: Writing = {
  ...row(1, { date: '20260629', time: '0730', assetCode: 'TR01', litres: '350', activityCode: 'PLOUGH' }),
  ...row(2, { date: '20260630', time: '1415', assetCode: 'TR02', litres: '130', activityCode: 'SPRAY' }),
  ...row(11, { date: '20260702', time: '0600', assetCode: 'TR02', litres: '40', activityCode: 'SPRAY' }),
  'v1.page.3.close.openingPhysicalLitres': '2000',
  'v1.page.3.close.paperIssuedLitres': '500',
  'v1.page.3.close.paperExpectedClosingLitres': '1500',
};

