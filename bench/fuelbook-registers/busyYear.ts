// A year of a busy farm for the register benchmarks: `issues` effective issues spread
// evenly over 2026, each to one of `machines` machines (five types, every third of mixed
// use) under one of `activities` activity codes (every fourth for review, 3 % unknown
// codes), a fifth of them direct garage fills and the rest tank issues captured on the
// main tank's weekly sheets, 10 % without a valid meter reading; six operators, four
// locations, and the claim period of July 2026 selected. Seeded, so every call gives
// the same document.
import { seededRandom } from '../../shared/web/src/seededRandom.ts';
import {
  createEmptyDocument, type CaptureRow, type DieselDocument, type LitreMovement, type Machine, type WeeklySheet,
} from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { isoWeekOf } from '../../apps/fuelbook/web/src/lib/model/isoWeeks.ts';
import { createWeeklySheet } from '../../apps/fuelbook/web/src/lib/model/sheets.ts';

export const NOW = '2027-01-05T08:00:00.000Z';
const TYPES = ['Tractor', 'Bakkie', 'Harvester', 'Pump', 'Generator'] as const;

export function busyYear(issues: number, machines: number, activities: number): DieselDocument {
  const random = seededRandom(57);
  const base = createEmptyDocument(NOW);
  const assets: Machine[] = Array.from({ length: machines }, (_, i) => {
    const code = `M${String(i + 1).padStart(2, '0')}`;
    return { id: `asset-${code}`, code, name: `Machine ${code}`, assetType: TYPES[i % TYPES.length], accountId: `acc-asset-${code}`, defaultUsage: i % 3 === 0 ? 'mixed' : 'eligible', active: true };
  });
  const activityList = Array.from({ length: activities }, (_, i) => ({
    id: `act-${i}`, code: `A${i}`, name: `Activity ${i}`, defaultEligibility: (i % 4 === 0 ? 'review' : 'qualifying') as 'review' | 'qualifying', active: true,
  }));
  const sheets = new Map<string, WeeklySheet>();
  const rows: CaptureRow[] = [];
  const movements: LitreMovement[] = [{
    id: 'opening', type: 'opening', status: 'posted', date: '2026-01-01', litresMl: 9_000_000_000, sourceAccountId: 'acc-unexplained',
    destinationAccountId: 'acc-tank-1', memo: '', createdAt: NOW,
  }];
  for (let i = 0; i < issues; i++) {
    const day = new Date(Date.UTC(2026, 0, 1 + Math.floor((i * 365) / issues))).toISOString().slice(0, 10);
    const asset = assets[Math.floor(random() * machines)];
    const activity = activityList[Math.floor(random() * activities)];
    const code = random() < 0.03 ? `X${Math.floor(random() * 5)}` : activity.code;
    const litresMl = 20_000 + Math.floor(random() * 300_000);
    const meter = random() < 0.1 ? -1 : 100 + i;
    const id = `issue-${i}`;
    if (i % 5 === 4) {
      movements.push({
        id, type: 'garage_fill', status: 'posted', date: day, litresMl, sourceAccountId: 'acc-supplier', destinationAccountId: asset.accountId,
        activityCode: code, meterReading: meter, memo: '', createdAt: NOW,
      });
      continue;
    }
    const week = isoWeekOf(day);
    let sheet = sheets.get(week);
    if (!sheet) {
      sheet = createWeeklySheet({ id: `sheet-${week}`, businessCode: 'BUSY', tankCode: 'TA1', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1', isoWeek: week, createdAt: NOW });
      sheet = { ...sheet, status: 'Posted' };
      sheets.set(week, sheet);
    }
    const row: CaptureRow = {
      id: `row-${i}`, sheetId: sheet.id, rowNumber: i, date: day, time: '07:00', assetCode: asset.code, litres: litresMl / 1000, meterReading: meter,
      operatorCode: `OP${i % 6}`, activityCode: code, locationCode: `L${i % 4}`, voided: false, voidInitials: '', replacesRowId: '', notes: '',
    };
    rows.push(row);
    movements.push({
      id, type: 'tank_issue', status: 'posted', date: day, litresMl, sourceAccountId: 'acc-tank-1', destinationAccountId: asset.accountId,
      sheetId: sheet.id, sheetRowId: row.id, activityCode: code, operatorCode: row.operatorCode, memo: '', createdAt: NOW,
    });
  }
  return {
    ...base,
    business: { ...base.business, name: 'Busy Farm', vatNumber: '4000000000' },
    tanks: [{ id: 'tank-1', code: 'TA1', name: 'Main', location: '', capacityLitres: 10_000_000, accountId: 'acc-tank-1', active: true }],
    assets,
    activities: activityList,
    operators: Array.from({ length: 6 }, (_, i) => ({ id: `op-${i}`, code: `OP${i}`, name: `Operator ${i}`, active: true })),
    locations: Array.from({ length: 4 }, (_, i) => ({ id: `loc-${i}`, code: `L${i}`, name: `Block ${i}`, active: true })),
    accounts: [
      ...base.accounts,
      { id: 'acc-tank-1', kind: 'tank', label: 'Main', entityId: 'tank-1', active: true },
      ...assets.map((a) => ({ id: a.accountId, kind: 'asset' as const, label: a.name, entityId: a.id, active: true })),
    ],
    movements,
    sheets: [...sheets.values()],
    captureRows: rows,
    periods: [{ id: 'period-2026-07', periodType: 'Monthly', startDate: '2026-07-01', endDate: '2026-07-31', label: '2026-07', status: 'Draft', reviewerNotes: '' }],
    selectedPeriodId: 'period-2026-07',
  };
}
