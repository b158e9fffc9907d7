// A small company with one controlled tank, a tractor (eligible), a bakkie (mixed use),
// two activities and the claim period of March 2026, for the claim engine's tests and
// benchmark. `withIssue` posts a tank issue captured on a row of the week's sheet.
import { reconcileTankWeek } from '../../model/tankWeeks.ts';
import { createEmptyDocument, type CaptureRow, type DieselDocument, type LitreMovement, type WeeklySheet } from '../../model/document.ts';

export const TANK_ACCOUNT = 'acc-tank-1';
export const TRACTOR_ACCOUNT = 'acc-asset-tr01';
export const BAKKIE_ACCOUNT = 'acc-asset-bk01';
export const PERIOD_ID = 'period-2026-03';
export const FIXTURE_TIME = '2026-04-02T08:00:00.000Z';

export function weekSheet(id: string, isoWeek: string, weekStart: string, weekEnd: string, status: WeeklySheet['status'] = 'Posted'): WeeklySheet {
  return {
    id,
    identity: { sheetId: `KARO-TA1-${isoWeek}`, businessCode: 'KARO', tankCode: 'TA1', isoWeek, formVersion: 'v1' },
    tankEntityId: 'tank-1',
    tankAccountId: TANK_ACCOUNT,
    weekStart,
    weekEnd,
    status,
    pages: [],
    closeBlock: { mode: 'dip_only', physicalClosingLitres: null, dipAt: null, foremanSignaturePresent: true },
    createdAt: FIXTURE_TIME,
    updatedAt: FIXTURE_TIME,
  };
}

export function claimFixture(): DieselDocument {
  const doc = createEmptyDocument(FIXTURE_TIME);
  return {
    ...doc,
    onboardingComplete: true,
    business: { ...doc.business, name: 'Karoo Boerdery (Pty) Ltd', vatNumber: '4123456789', dieselRefundRegistered: true, reviewerInitials: 'AB' },
    accounts: [
      ...doc.accounts,
      { id: TANK_ACCOUNT, kind: 'tank', label: 'Tank TA1', entityId: 'tank-1', active: true },
      { id: TRACTOR_ACCOUNT, kind: 'asset', label: 'TR01', entityId: 'asset-tr01', active: true },
      { id: BAKKIE_ACCOUNT, kind: 'asset', label: 'BK01', entityId: 'asset-bk01', active: true },
    ],
    tanks: [{ id: 'tank-1', code: 'TA1', name: 'Main tank', location: 'Yard', capacityLitres: 5000, accountId: TANK_ACCOUNT, active: true }],
    assets: [
      { id: 'asset-tr01', code: 'TR01', name: 'John Deere 6120', assetType: 'Tractor', accountId: TRACTOR_ACCOUNT, defaultUsage: 'eligible', active: true },
      { id: 'asset-bk01', code: 'BK01', name: 'Toyota Hilux', assetType: 'Bakkie', accountId: BAKKIE_ACCOUNT, defaultUsage: 'mixed', active: true },
    ],
    activities: [
      { id: 'act-plough', code: 'PLOUGH', name: 'Ploughing', defaultEligibility: 'qualifying', active: true },
      { id: 'act-town', code: 'TOWN', name: 'Trip to town', defaultEligibility: 'non_qualifying', active: true },
    ],
    periods: [
      { id: PERIOD_ID, periodType: 'Monthly', startDate: '2026-03-01', endDate: '2026-03-31', label: '2026-03', status: 'Draft', reviewerNotes: '' },
    ],
    selectedPeriodId: PERIOD_ID,
    refundRatePerLitre: 0.3913,
    purchases: [
      {
        id: 'purchase-1', date: '2026-03-02', supplier: 'Karoo Fuels', invoiceNumber: 'INV-100', litresMl: 2_000_000,
        amountExVat: 40_000, vatAmount: 6_000, amountInclVat: 46_000, destinationKind: 'tank',
        destinations: [{ kind: 'tank', entityId: 'tank-1', accountId: TANK_ACCOUNT, litresMl: 2_000_000 }],
        sourceDocumentReference: 'INV-100.pdf', notes: '', createdAt: FIXTURE_TIME, updatedAt: FIXTURE_TIME,
      },
    ],
    movements: [
      {
        id: 'mv-purchase-1', type: 'purchase', status: 'posted', date: '2026-03-02', litresMl: 2_000_000,
        sourceAccountId: 'acc-supplier', destinationAccountId: TANK_ACCOUNT, purchaseId: 'purchase-1', memo: 'Karoo Fuels INV-100', createdAt: FIXTURE_TIME,
      },
    ],
    sheets: [weekSheet('sheet-w10', '2026-W10', '2026-03-02', '2026-03-08')],
    tankWeeks: [
      {
        id: 'tw-sheet-w10', tankAccountId: TANK_ACCOUNT, tankEntityId: 'tank-1', isoWeek: '2026-W10', weekStart: '2026-03-02', weekEnd: '2026-03-08',
        openingMl: 0, physicalClosingMl: null, acceptedClosingMl: null, notes: '',
      },
    ],
  };
}

export interface IssueInput {
  id: string;
  litresMl: number;
  date?: string;
  account?: string;
  activityCode?: string;
  sheetId?: string;
  rowNumber?: number;
  meterReading?: number | null;
}

/** Posts a tank issue and its captured row (row id "row-{id}") on the week's sheet. */
export function withIssue(doc: DieselDocument, input: IssueInput): DieselDocument {
  const sheetId = input.sheetId ?? 'sheet-w10';
  const date = input.date ?? '2026-03-03';
  const rowNumber = input.rowNumber ?? doc.captureRows.filter((r) => r.sheetId === sheetId).length + 1;
  const row: CaptureRow = {
    id: `row-${input.id}`, sheetId, rowNumber, date, time: '07:30', assetCode: 'TR01', litres: input.litresMl / 1000,
    meterReading: input.meterReading ?? null, operatorCode: 'OP1', activityCode: input.activityCode ?? 'PLOUGH', locationCode: '',
    voided: false, voidInitials: '', replacesRowId: '', notes: '',
  };
  const movement: LitreMovement = {
    id: input.id, type: 'tank_issue', status: 'posted', date, litresMl: input.litresMl, sourceAccountId: TANK_ACCOUNT,
    destinationAccountId: input.account ?? TRACTOR_ACCOUNT, sheetId, sheetRowId: row.id, activityCode: input.activityCode ?? 'PLOUGH',
    operatorCode: 'OP1', memo: `Sheet ${sheetId} row ${rowNumber}`, createdAt: FIXTURE_TIME,
  };
  return { ...doc, movements: [...doc.movements, movement], captureRows: [...doc.captureRows, row] };
}

/** Every tank week of the document accepted at exactly its expected closing (no variance). */
export function withBalancedWeeks(doc: DieselDocument): DieselDocument {
  return {
    ...doc,
    tankWeeks: doc.tankWeeks.map((w) => {
      const closingMl = reconcileTankWeek(doc, w).expectedClosingMl;
      return { ...w, physicalClosingMl: closingMl, acceptedClosingMl: closingMl, acceptedAt: FIXTURE_TIME, acceptedBy: 'AB' };
    }),
  };
}
