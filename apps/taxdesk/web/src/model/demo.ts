// The demo workbook: a farming company's year ending 2026-02-28 at 27%, with
// permanent and temporary differences, older per-item deferred tax records, a
// deferred tax schedule of four manual rows and one measured row, and a prior-year
// review. Its row ids are fixed, so the demo is the same on every call.
import { deferredLinkKeyOf } from '../engine/differences.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow, LegacyDeferredTaxItem, TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook } from './defaults.ts';
import { createAdjustmentRow } from './rows.ts';

const DEMO_RATE = 27;

interface DemoRow {
  id: string;
  description: string;
  amount: number;
  movementGroupId?: string;
  generatedIndex?: number;
  deferredLinkKey?: string;
}

function demoRow(row: DemoRow, group: string): AdjustmentRow {
  const made = createAdjustmentRow(row.description, row.amount, group);
  made.id = row.id;
  made.optionLabel = row.description;
  if (row.movementGroupId !== undefined) made.movementGroupId = row.movementGroupId;
  if (row.generatedIndex !== undefined) made.generatedIndex = row.generatedIndex;
  if (row.deferredLinkKey !== undefined) made.deferredLinkKey = row.deferredLinkKey;
  return made;
}

// An older deferred tax item from last year's and this year's temporary difference.
function demoItem(id: string, description: string, prior: number, current: number, group: string, linkKey?: string): LegacyDeferredTaxItem {
  const item: LegacyDeferredTaxItem = {
    id,
    description,
    carryingAmount: current > 0 ? current : 0,
    taxBase: current < 0 ? -current : 0,
    taxRate: DEMO_RATE,
    priorCarryingAmount: prior > 0 ? prior : 0,
    priorTaxBase: prior < 0 ? -prior : 0,
    priorTaxRate: DEMO_RATE,
    openingDeferredTax: (prior * DEMO_RATE) / 100,
    priorFsConfirmed: true,
    group,
    source: 'P/L',
    deferredLinkKey: '',
  };
  item.deferredLinkKey = linkKey ?? deferredLinkKeyOf(item);
  return item;
}

function manualRow(id: string, description: string, position: 'asset' | 'liability', openingBalance: number, closingBalance: number): DeferredTaxScheduleRow {
  return { id, description, deferredLinkKey: '', position, openingBalance, closingBalance };
}

export function createDemoWorkbook(): TaxWorkbook {
  const workbook = createDefaultWorkbook();
  workbook.disclaimerAccepted = true;
  workbook.setupComplete = true;
  workbook.companyName = 'Demo Tax Calculation - Farming & SME Example';
  workbook.responsiblePerson = 'Demo preparer';
  workbook.financialYearEnd = '2026-02-28';
  workbook.taxRate = DEMO_RATE;
  const current = workbook.currentTax!;
  current.accountingProfit = 2_500_000;
  current.assessedLossBroughtForward = 0;
  current.permanentDifferences = [
    { id: 'demo-permanent-fines', description: 'Fines and penalties', amount: 25_000 },
    { id: 'demo-permanent-dividends', description: 'Dividends received', amount: -80_000 },
    { id: 'demo-permanent-learnership', description: 'Learnership allowance', amount: -120_000 },
  ].map((row) => demoRow(row, 'Permanent'));
  const leavePay = { movementGroupId: 'Provision for leave pay', deferredLinkKey: 'leave_pay' };
  const consumables = { movementGroupId: 'Consumable stores', deferredLinkKey: 'consumable_stores' };
  current.temporaryDifferences = [
    { id: 'demo-temporary-depreciation', description: 'Fixed asset depreciation', amount: 450_000 },
    { id: 'demo-temporary-wear-and-tear', description: 'General wear and tear', amount: -700_000 },
    { id: 'demo-temporary-leave-pay-previous', description: 'Provision for leave pay - previous year', amount: -90_000, generatedIndex: 0, ...leavePay },
    { id: 'demo-temporary-leave-pay-current', description: 'Provision for leave pay - current year', amount: 120_000, generatedIndex: 1, ...leavePay },
    { id: 'demo-temporary-consumables-previous', description: 'Consumable stores - previous year', amount: 200_000, generatedIndex: 0, ...consumables },
    { id: 'demo-temporary-consumables-current', description: 'Consumable stores - current year', amount: -260_000, generatedIndex: 1, ...consumables },
    { id: 'demo-temporary-fair-value', description: 'Fair value adjustment - IFRS', amount: -300_000 },
    { id: 'demo-temporary-recoupment', description: 'Recoupment', amount: 50_000 },
    { id: 'demo-temporary-prepaid', description: 'Prepaid expenses', amount: 30_000 },
  ].map((row) => demoRow(row, 'Temporary'));
  workbook.deferredTax = {
    items: [
      demoItem('demo-item-fixed-assets', 'Fixed assets timing difference', 600_000, 850_000, 'Fixed Assets', 'fixed_assets'),
      demoItem('demo-item-leave-pay', 'Provision for leave pay', -90_000, -120_000, 'Provisions', 'leave_pay'),
      demoItem('demo-item-consumables', 'Consumable stores', 200_000, 260_000, 'Consumables', 'consumable_stores'),
      demoItem('demo-item-fair-value', 'Fair value adjustment - IFRS', 0, 300_000, 'Fair value adjustments'),
      demoItem('demo-item-recoupment', 'Recoupment timing difference', 50_000, 0, 'Fixed Assets', 'fixed_assets'),
      demoItem('demo-item-prepaid', 'Prepaid expenses', 290_000, 260_000, 'Prepaid expenses'),
    ],
    schedule: [
      manualRow('demo-schedule-fixed-assets', 'Fixed assets timing difference', 'liability', 108_000, 162_000),
      manualRow('demo-schedule-leave-pay', 'Provision for leave pay', 'asset', 24_300, 32_400),
      manualRow('demo-schedule-consumables', 'Consumable stores', 'liability', 54_000, 70_200),
      {
        id: 'demo-schedule-fair-value',
        description: 'Fair value adjustment - IFRS',
        deferredLinkKey: 'demo-temporary-fair-value',
        inputMode: 'measured',
        itemKind: 'asset',
        openingCarryingAmount: 0,
        openingTaxBase: 0,
        closingCarryingAmount: 300_000,
        closingTaxBase: 0,
      },
      manualRow('demo-schedule-prepaid', 'Prepaid expenses', 'liability', 78_300, 70_200),
    ],
    priorYearReview: [
      { id: 'demo-review-fixed-assets', item: 'Fixed assets timing difference', priorPerSchedule: -108_000, priorPerFS: -108_000, source: 'Prior year DT working paper' },
      { id: 'demo-review-leave-pay', item: 'Provision for leave pay', priorPerSchedule: 24_300, priorPerFS: 18_000, source: 'Prior year AFS note 7' },
    ],
  };
  return workbook;
}
