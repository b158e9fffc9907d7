// The export read back as a spreadsheet program would read it: every total of the
// Summary and the reconciliation is recomputed from the lines above it, and every
// column is wide enough for the amounts it holds.
import ExcelJS from 'exceljs';
import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from '../../engine/compile.ts';
import { readCapitalDevelopment, readCgtInputs, readDeferredTax } from '../../engine/readWorkbook.ts';
import type { TaxWorkbook } from '../../engine/workbook.ts';
import { createDefaultWorkbook } from '../../model/defaults.ts';
import { createDemoWorkbook } from '../../model/demo.ts';
import { rollForwardWorkbook } from '../../model/rollForward.ts';
import { shownAmount } from './columnWidths.ts';
import { buildExportModel } from './exportModel.ts';
import { buildXlsxBytes } from './xlsxBytes.ts';

const row = (description: string, amount: number) => ({ id: description, description, amount });

function donationYear(): TaxWorkbook {
  const book = createDefaultWorkbook();
  book.companyName = 'Hand Figures (Pty) Ltd';
  book.financialYearEnd = '2026-02-28';
  book.currentTax = {
    ...book.currentTax,
    accountingProfit: 1960000,
    permanentDifferences: [row('Donations', -240000), row('Fines', 12000)],
    temporaryDifferences: [row('Provisions', 37550), row('Prepaid expenses', -91000)],
    cgt: readCgtInputs({ accountingProfitOnDisposal: 150000, netCapitalGain: 120000, inclusionRate: 80 }),
    capitalDevelopment: readCapitalDevelopment({ openingBalance: 0, currentYearAdditions: 0, utilisedCurrentYear: 0, farmingLimit: { farmingIncome: 400000, farmingOperatingExpenses: 250000, currentYearLimitedCapitalDevelopmentIncurred: 60000, useAllowedDeduction: true } }),
    taxBalance: { openingTaxBalance: 0, interest: 0, priorYearRefundOrPayment: 0, priorYearBalance: 0, priorYearUnderProvision: 12500, provisional1: 150000, provisional2: 150000, withholdingTax: 4000 },
  };
  book.deferredTax = readDeferredTax({ schedule: [{ id: 'p', description: 'Prepaid expenses', inputMode: 'measured', itemKind: 'asset', openingCarryingAmount: 100000, openingTaxBase: 0, closingCarryingAmount: 0, closingTaxBase: 50000 }] });
  return book;
}

function lossYear(): TaxWorkbook {
  const book = createDefaultWorkbook();
  book.companyName = 'Loss Year CC';
  book.financialYearEnd = '2026-02-28';
  book.currentTax = { ...book.currentTax, accountingProfit: -300000, assessedLossBroughtForward: 100000, permanentDifferences: [row('Entertainment', 5000)] };
  return book;
}

function rolledYear(): TaxWorkbook {
  const first = donationYear();
  const next = rollForwardWorkbook(first, compileTaxWorkbook(first), '2026-03-15');
  next.currentTax!.accountingProfit = 800000;
  next.currentTax!.taxBalance = { ...next.currentTax!.taxBalance, priorYearRefundOrPayment: 100000, interest: 1200 };
  return next;
}

const CASES: Array<[string, () => TaxWorkbook]> = [
  ['the demo workbook', createDemoWorkbook],
  ['a donation year over the limit with capital gains, farming and withholding tax', donationYear],
  ['a loss year', lossYear],
  ['a rolled-forward year paying last year\'s tax', rolledYear],
];

const TOTALS = new Set(['Taxable income before assessed loss', 'Taxable income', 'Total current tax expense', 'Tax payable / (refundable)', 'Closing deferred tax']);

async function readBack(workbook: TaxWorkbook) {
  const bytes = buildXlsxBytes(buildExportModel(workbook, compileTaxWorkbook(workbook)));
  const excel = new ExcelJS.Workbook();
  await excel.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  return excel;
}

const cents = (value: number) => Math.round(value * 100);

describe('the exported workbook adds up', { timeout: 60_000 }, () => {
  it.each(CASES)('%s: every Summary total is the sum of the lines above it', async (_name, make) => {
    const workbook = make();
    const output = compileTaxWorkbook(workbook);
    const summary = (await readBack(workbook)).getWorksheet('Summary')!;
    let running = 0;
    let lines = 0;
    let totals = 0;
    const values = new Map<string, number>();
    summary.eachRow({ includeEmpty: true }, (sheetRow) => {
      const label = sheetRow.getCell(1).value;
      const value = sheetRow.getCell(2).value;
      if (label === null || label === undefined) {
        running = 0;
        lines = 0;
        return;
      }
      if (typeof value !== 'number') return;
      values.set(String(label), value);
      if (TOTALS.has(String(label)) && lines > 0) {
        expect(cents(value), String(label)).toBe(running);
        totals += 1;
      }
      running = TOTALS.has(String(label)) ? cents(value) : running + cents(value);
      lines += 1;
    });
    expect(totals).toBeGreaterThanOrEqual(4);
    // The workbook equals the screen's figures, to the cent.
    const current = output.currentTax;
    expect(values.get('Taxable income before assessed loss')).toBeCloseTo(current.taxableIncomeBeforeLoss, 1);
    expect(values.get('Taxable income')).toBeCloseTo(current.taxableIncomeAfterLoss, 1);
    expect(values.get('Tax payable / (refundable)')).toBeCloseTo(current.closingTaxBalance, 1);
    expect(values.get('Closing deferred tax')).toBeCloseTo(output.deferredTax.totals.closingDeferredTax, 1);
    expect(values.get('Total current tax expense')).toBeCloseTo(current.currentTax + current.taxBalance.priorYearUnderProvision, 1);
  });

  it.each(CASES)('%s: the reconciliation adds up and every amount fits its column', async (_name, make) => {
    const excel = await readBack(make());
    const recon = excel.getWorksheet('Tax Reconciliation')!;
    let sum = 0;
    let checked = false;
    recon.eachRow((sheetRow, index) => {
      if (index === 1) return;
      const label = String(sheetRow.getCell(1).value);
      const effect = sheetRow.getCell(3).value as number;
      if (label === 'Tax expense per reconciliation') {
        expect(cents(effect)).toBe(sum);
        checked = true;
      } else if (!checked) sum += cents(effect);
    });
    expect(checked).toBe(true);
    for (const sheet of excel.worksheets) {
      sheet.eachRow((sheetRow) => {
        sheetRow.eachCell((cell, column) => {
          if (typeof cell.value !== 'number') return;
          const width = sheet.getColumn(column).width;
          expect(width, `${sheet.name} ${cell.address}`).toBeGreaterThanOrEqual(shownAmount(cell.value).length + 1);
        });
      });
    }
  });

  it('the donation year: tax lines have no amount before tax, the period is a date and the limit is shown', async () => {
    const excel = await readBack(donationYear());
    const recon = excel.getWorksheet('Tax Reconciliation')!;
    const byLabel = new Map<string, ExcelJS.Row>();
    recon.eachRow((sheetRow) => byLabel.set(String(sheetRow.getCell(1).value), sheetRow));
    const underProvision = byLabel.get('Prior year under/(over) provision')!;
    expect([underProvision.getCell(2).value, underProvision.getCell(3).value]).toEqual([null, 12500]);
    const excess = compileTaxWorkbook(donationYear()).currentTax.section18A.adjustment;
    expect(excess).toBeGreaterThan(0);
    expect(byLabel.get('Section 18A donations over the limit')!.getCell(2).value).toBeCloseTo(excess, 1);
    const journals = excel.getWorksheet('Tax Journals')!;
    expect(journals.getRow(2).getCell(2).value).toBe('28 Feb 2026');
    const summary = new Map<string, unknown>();
    excel.getWorksheet('Summary')!.eachRow((sheetRow) => summary.set(String(sheetRow.getCell(1).value), sheetRow.getCell(2).value));
    expect(summary.get('Withholding tax paid')).toBe(-4000);
    expect(summary.has('Withholding tax')).toBe(false);
    expect(summary.get('Capital gains adjustment')).toBeTypeOf('number');
    expect(summary.get('Farming development deduction (First Schedule paragraph 12)')).toBeTypeOf('number');
  });
});
