// The workbook a new company year starts from: every member with its default, the
// default difference rows and the nine older deferred tax items. Fresh ids on every call.
import { createAssessedLossDtaSettings } from '../engine/assessedLoss.ts';
import { createCgtInputs, createFarmingLimitInputs } from '../engine/capitalGainsFarming.ts';
import type { CurrentTaxInputs, DeferredTaxInputs, TaxBalanceInputs, TaxWorkbook } from '../engine/workbook.ts';
import { createAdjustmentRow, createLegacyDeferredItem } from './rows.ts';

const PERMANENT_ROWS = ['Donations', 'ETI received', 'Learnership agreements'];

const TEMPORARY_ROWS: ReadonlyArray<readonly [string, string]> = [
  ['Fixed assets - Excluding Bearer plants', 'Fixed assets'],
  ['Fixed assets - Depreciation', 'Fixed assets'],
  ['Fixed assets - wear & tear', 'Fixed assets'],
  ['Donations carried forward utilised in current year', 'Other'],
  ['Assets written off', 'Fixed assets'],
  ['Accounting Profit/Loss on sale of assets', 'Fixed assets'],
  ['Recoupment', 'Fixed assets'],
  ['Scrapping allowance', 'Fixed assets'],
  ['Fixed assets - Bearer plants', 'Fixed assets'],
  ['Amortisation', 'Fixed assets'],
  ['Fair value adjustment - IFRS', 'Other'],
  ['Impairment losses and reversals', 'Other'],
  ['Provisions', 'Provisions'],
  ['Provision for leave pay - previous year', 'Provisions'],
  ['Provision for leave pay - current year', 'Provisions'],
  ['Consumables under inventory', 'Consumables'],
  ['Consumables stores - Previous year', 'Consumables'],
  ['Consumables stores - Current year', 'Consumables'],
  ['Doubtful debts allowance - previous year', 'Receivables'],
  ['Doubtful debts allowance - current year', 'Receivables'],
];

// Description, group and source of the nine older deferred tax items.
const LEGACY_ITEMS: ReadonlyArray<readonly [string, string, string]> = [
  ['Orchards Trees - Through profit or loss', 'Orchards Trees', 'P/L'],
  ['Orchards Trees - Through OCI', 'Orchards Trees', 'OCI'],
  ['Fixed Assets', 'Fixed Assets', 'P/L'],
  ['Biological stock produce', 'Biological stock produce', 'P/L'],
  ['Provision for leave pay', 'Provisions', 'P/L'],
  ['Consumable stores', 'Consumables', 'P/L'],
  ['Farming development expenses', 'Development', 'P/L'],
  ['Assessed loss', 'Losses', 'P/L'],
  ['Donations carried forward', 'Other', 'P/L'],
];

export function createTaxBalanceInputs(): TaxBalanceInputs {
  return {
    openingTaxBalance: 0,
    interest: 0,
    priorYearRefundOrPayment: 0,
    priorYearBalance: 0,
    priorYearUnderProvision: 0,
    provisional1: 0,
    provisional2: 0,
    withholdingTax: 0,
  };
}

export function createDefaultCurrentTax(): CurrentTaxInputs {
  return {
    accountingProfit: 0,
    assessedLossBroughtForward: 0,
    donationsBroughtForward: 0,
    assessedLossDeferredTax: createAssessedLossDtaSettings(),
    cgt: createCgtInputs(),
    capitalDevelopment: { openingBalance: 0, currentYearAdditions: 0, utilisedCurrentYear: 0, farmingLimit: createFarmingLimitInputs() },
    permanentDifferences: PERMANENT_ROWS.map((description) => createAdjustmentRow(description, 0, 'Permanent differences')),
    temporaryDifferences: TEMPORARY_ROWS.map(([description, group]) => createAdjustmentRow(description, 0, group)),
    taxBalance: createTaxBalanceInputs(),
  };
}

export function createDefaultDeferredTax(): DeferredTaxInputs {
  return {
    items: LEGACY_ITEMS.map(([description, group, source]) => createLegacyDeferredItem(description, 0, 0, null, 0, group, source)),
    schedule: [],
    priorYearReview: [],
  };
}

export function createDefaultWorkbook(): TaxWorkbook {
  return {
    disclaimerAccepted: false,
    setupComplete: false,
    companyName: '',
    responsiblePerson: '',
    financialYearEnd: '2026-03-31',
    taxRate: 27,
    currentPage: 'current',
    currentTax: createDefaultCurrentTax(),
    deferredTax: createDefaultDeferredTax(),
    priorYearTaxRate: null,
    taxRules: null,
  };
}
