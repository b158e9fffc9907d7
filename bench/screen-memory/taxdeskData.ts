// taxdesk's stored files for the screen-memory walk: a practice's saved workbooks, one of
// them a large company's full year (the benchmarks' large workbook: 300 permanent and
// 1,000 temporary differences, 200 deferred tax schedule rows, 100 prior-year review
// rows), the others smaller clients on the demo workbook with their own names and year
// ends.
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo.ts';
import { largeWorkbook } from '../tax-compile/largeWorkbook.ts';
import { writeStoredWorkbook } from '../tax-typing/storedWorkbook.ts';

export const LARGE_COMPANY = 'Karoo Fresh Produce Holdings (Pty) Ltd';

const OTHER_CLIENTS = [
  ['Mthatha Hardware Supplies (Pty) Ltd', '2026-02-28'],
  ['Dlamini Logistics CC', '2025-06-30'],
  ['Overberg Grain Farmers (Pty) Ltd', '2025-08-31'],
  ['Naidoo Pharmacy Group (Pty) Ltd', '2026-02-28'],
  ['Vaal Engineering Works (Pty) Ltd', '2025-12-31'],
  ['Bosveld Citrus Estates (Pty) Ltd', '2026-02-28'],
  ['Umhlanga Property Holdings (Pty) Ltd', '2025-09-30'],
  ['Langeberg Wine Cellars (Pty) Ltd', '2026-02-28'],
  ['Soweto Print and Signage CC', '2025-12-31'],
  ['Highveld Poultry (Pty) Ltd', '2026-02-28'],
  ['Garden Route Timber (Pty) Ltd', '2025-06-30'],
] as const;

// Writes every workbook into `folder` (the program's data folder, com.tolvar.taxdesk).
export function seedPractice(folder: string): void {
  writeStoredWorkbook(folder, 'tax-1767000000000', { ...largeWorkbook(), companyName: LARGE_COMPANY, responsiblePerson: 'T. Mokoena', setupComplete: true }, '2026-05-14T15:20:00Z');
  OTHER_CLIENTS.forEach(([companyName, financialYearEnd], i) => {
    const savedAt = `2026-04-${String(i + 2).padStart(2, '0')}T09:30:00Z`;
    writeStoredWorkbook(folder, `tax-${1766000000000 + i * 1000}`, { ...createDemoWorkbook(), companyName, financialYearEnd, responsiblePerson: 'T. Mokoena' }, savedAt);
  });
}
