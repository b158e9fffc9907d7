// Time of the register analytics the Assets and Activities pages compute on every
// change of the document or the scope: buildRegisterAnalytics on a year of a busy farm
// (3,000 effective issues over 40 machines and 20 activity codes, a fifth of them
// direct fills, weekly sheets with their capture rows, July 2026 selected), once for the
// selected period and once for all history. Budget: under 100 ms each.
// Each run works on a fresh copy of the document, as a change makes one. Mean wall time
// after a warm-up with the median, fastest and slowest run, and the machine's load.
// Usage: npx vite-node bench/fuelbook-registers/bench.ts
import { execFileSync } from 'node:child_process';
import { seededRandom } from '../../shared/web/src/seededRandom.ts';
import { buildRegisterAnalytics, type ReportingScope } from '../../apps/fuelbook/web/src/features/registers/registerAnalytics.ts';
import {
  createEmptyDocument, type CaptureRow, type DieselDocument, type LitreMovement, type Machine, type WeeklySheet,
} from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { isoWeekOf } from '../../apps/fuelbook/web/src/lib/model/isoWeeks.ts';
import { createWeeklySheet } from '../../apps/fuelbook/web/src/lib/model/sheets.ts';

const NOW = '2027-01-05T08:00:00.000Z';
const TYPES = ['Tractor', 'Bakkie', 'Harvester', 'Pump', 'Generator'] as const;

function busyYear(issues: number, machines: number, activities: number): DieselDocument {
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

function measure(doc: DieselDocument, scope: ReportingScope, runs: number, warmUp: number): void {
  const once = () => buildRegisterAnalytics({ ...doc }, scope, { now: NOW });
  for (let i = 0; i < warmUp; i++) once();
  const times: number[] = [];
  let result = once();
  for (let i = 0; i < runs; i++) {
    const began = performance.now();
    result = once();
    times.push(performance.now() - began);
  }
  const mean = times.reduce((a, b) => a + b, 0) / runs;
  times.sort((a, b) => a - b);
  console.log(
    `${scope}: ${result.totals.issueCount} issues in scope, ${result.assets.length} machines, ${result.activities.length} activity groups: ` +
      `${mean.toFixed(1)} ms per computation (median ${times[Math.floor(runs / 2)].toFixed(1)}, fastest ${times[0].toFixed(1)}, ` +
      `slowest ${times[runs - 1].toFixed(1)}; budget 100 ms)`,
  );
}

export {};
const uptime = () => execFileSync('uptime', { encoding: 'utf8' }).trim();
console.log(`uptime at the start: ${uptime()}`);
const doc = busyYear(3_000, 40, 20);
console.log(`document: ${doc.movements.length} movements, ${doc.captureRows.length} capture rows, ${doc.sheets.length} sheets`);
measure(doc, 'selected_period', 40, 10);
measure(doc, 'all_history', 40, 10);
console.log(`uptime at the end: ${uptime()}`);
