// The three import templates: accounting and complete (one empty tab per class) and
// the tax template pre-filled from the open register. Cells here are written plain:
// the import reads these workbooks back, so no text is altered on the way out.
import * as XLSX from 'xlsx';
import { taxStatusOf, type Asset } from '../model/asset.ts';
import { ASSET_CLASS_ORDER, classDefinition } from '../model/assetClasses.ts';
import { DECISION_COLUMN_HEADER } from '../model/importColumns.ts';
import { writeWorkbookBytes } from '../exports/workbookBytes.ts';

export interface TemplateKind {
  fileName: string;
  title: string;
}
export const ACCOUNTING_TEMPLATE: TemplateKind = { fileName: 'tolvar_import_accounting_template.xlsx', title: 'Save accounting import template' };
export const COMPLETE_TEMPLATE: TemplateKind = { fileName: 'tolvar_import_complete_template.xlsx', title: 'Save complete import template' };
export const TAX_TEMPLATE: TemplateKind = { fileName: 'tolvar_import_tax_template.xlsx', title: 'Save tax import template' };

export const ACCOUNTING_HEADERS = [
  'Reference/Code', 'Description', 'Location (optional)', 'Supplier', 'Purchase Date (YYYY-MM-DD)', 'Cost', 'Residual Value',
  'Useful Life (years)', 'Lease Term (years)', 'Take-on Date (YYYY-MM-DD)', 'Acc Depreciation at Take-on',
  'Depreciation Complete at Take-on', 'Take-on Carrying Amount',
];
export const COMPLETE_HEADERS = [...ACCOUNTING_HEADERS, 'Tax Treatment', 'Acc Tax Allowance at Take-on', DECISION_COLUMN_HEADER];

const TAKE_ON_SENTENCE =
  'Date your take-on as the last day of the old financial year — a take-on dated the first day of the new year charges 11 of 12 months in year one.';

const ACCOUNTING_INSTRUCTIONS = [
  'Tolvar import template', '', 'This sheet is guidance only. Tolvar does not read it.', '',
  'One worksheet tab per asset class — enter each asset on its class\'s tab.', '', 'TAKE-ON DATES', TAKE_ON_SENTENCE,
];

const TAX_INSTRUCTIONS = [
  'Tolvar tax template', '', 'This sheet is guidance only. Tolvar does not read it.', '', 'HOW TO FILL THIS IN',
  'For each asset there are exactly three things you can say. Use the Tax Treatment column:',
  '  1. Enter a section (for example "s11(e)" or "Section 13quin") — the asset gets that treatment.',
  '     Also enter the accumulated allowance already claimed for it in the next column.',
  '  2. Enter "No allowance" — you are declaring that no tax allowance applies to this asset.',
  '     Leave the accumulated allowance column blank. The two cannot be combined.',
  '  3. Leave it blank — you have not decided yet. The asset stays unresolved and deferred tax',
  '     will not run until it is dealt with. This is a valid answer.', '', 'WHAT ONLY YOU CAN SUPPLY',
  'The accumulated allowance already claimed is the one number only your existing wear-and-tear',
  'schedule knows. Tolvar cannot derive it. Everything computed from it is your professional',
  'responsibility to confirm.', '', 'TAKE-ON DATES', TAKE_ON_SENTENCE, '', 'COLUMNS MARKED (reference only)',
  'Reference/Code, Description, Class, Cost, Purchase Date and Take-on Date are shown so you can',
  'identify the asset. Editing them changes nothing — Tolvar reads only the tax columns back in.',
  'Do not change Reference/Code: it is how each row is matched to its asset.', '', 'SECTION 12C',
  'If the treatment is Section 12C: also answer the "New or Used" column — "new/unused" (nuut/ongebruik)',
  'or "used" (gebruik/tweedehands). Left blank the asset stays tax-unconfirmed until it is answered.',
  'Other treatments ignore that column.', '', 'TAX COST',
  'Pre-filled with the accounting cost. Change it only where the tax cost genuinely differs',
  '(a connected-person acquisition or a grant-reduced cost).', '', 'THE "NOT NEEDED" SHEET',
  'Lists every asset deliberately left out of the working sheets, with the reason. Nothing has',
  'been hidden from you.',
];

export const TAX_WORKING_HEADERS = [
  'Reference/Code (reference only)', 'Description (reference only)', 'Class (reference only)', 'Cost (reference only)',
  'Purchase Date (reference only)', 'Take-on Date (reference only)', 'Tax Cost (defaults to the cost above)',
  'Tax Treatment (a section / "No allowance" / blank)', 'Acc Tax Allowance at Take-on (from your schedule)',
  'New or Used (Section 12C only)', 'Legacy terms / notes (never read by Tolvar)',
];
const TAX_WORKING_WIDTHS = [18, 40, 22, 14, 16, 16, 16, 40, 22, 24, 40];
const NOT_NEEDED_HEADERS = ['Reference/Code', 'Description', 'Class', 'Why no entry is needed'];
const NOT_NEEDED_WIDTHS = [18, 40, 22, 52];

/** A class name as a worksheet name: no \ / ? * [ ] :, at most 31 characters. */
export function classSheetName(className: string): string {
  return className.replace(/[\\/?*[\]:]/g, ' ').trim().slice(0, 31).trim();
}

function instructionsSheet(lines: string[], width: number): XLSX.WorkSheet {
  const sheet = XLSX.utils.aoa_to_sheet(lines.map((line) => [line]));
  sheet['!cols'] = [{ wch: width }];
  return sheet;
}

function classTemplate(headers: string[]): XLSX.WorkBook {
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, instructionsSheet(ACCOUNTING_INSTRUCTIONS, 110), 'Instructions');
  for (const className of ASSET_CLASS_ORDER) XLSX.utils.book_append_sheet(workbook, XLSX.utils.aoa_to_sheet([headers]), classSheetName(className));
  return workbook;
}

export const accountingTemplateBytes = (): Uint8Array => writeWorkbookBytes(classTemplate(ACCOUNTING_HEADERS));
export const completeTemplateBytes = (): Uint8Array => writeWorkbookBytes(classTemplate(COMPLETE_HEADERS));

/** Why an asset needs no entry in the tax template, or null when it belongs on a working sheet. */
export function notNeededReason(asset: Asset, electedOn: string | null, includeSupplied: boolean): string | null {
  if (asset.disposed) return 'Disposed';
  if (includeSupplied) return null;
  switch (taxStatusOf(asset)) {
    case 'unconfirmed':
      return null;
    case 'supplied':
      return 'Tax already supplied';
    case 'no_allowance':
      return asset.noAllowanceDeclared ? 'No allowance declared' : `${asset.assetClass} — no tax allowance applies`;
    case 'not_applicable':
      return 'Work in progress — no tax position until it is capitalised';
    case 'deferral_excluded':
      return electedOn ? `Excluded by the take-on deferral election on ${electedOn}` : 'Excluded by the take-on deferral election';
  }
}

export function taxTemplateHasWork(assets: readonly Asset[], includeSupplied: boolean): boolean {
  return assets.some(
    (asset) => classDefinition(asset.assetClass) && !asset.disposed && (includeSupplied || taxStatusOf(asset) === 'unconfirmed'),
  );
}

export function taxTemplateWorkbook(assets: readonly Asset[], electedOn: string | null, includeSupplied: boolean): XLSX.WorkBook {
  const working = new Map<string, unknown[][]>();
  const notNeeded: unknown[][] = [];
  for (const asset of assets) {
    if (!classDefinition(asset.assetClass)) continue;
    const reason = notNeededReason(asset, electedOn, includeSupplied);
    if (reason !== null) {
      notNeeded.push([asset.code, asset.name, asset.assetClass, reason]);
      continue;
    }
    const rows = working.get(asset.assetClass) ?? [];
    rows.push([
      asset.code, asset.name, asset.assetClass, asset.cost, asset.purchaseDate ?? '', asset.takeOnDate ?? '',
      asset.taxCost ?? asset.cost, '', '', '', '',
    ]);
    working.set(asset.assetClass, rows);
  }
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, instructionsSheet(TAX_INSTRUCTIONS, 100), 'Instructions');
  for (const className of ASSET_CLASS_ORDER) {
    const rows = working.get(className);
    if (!rows) continue;
    const sheet = XLSX.utils.aoa_to_sheet([TAX_WORKING_HEADERS, ...rows]);
    sheet['!cols'] = TAX_WORKING_WIDTHS.map((wch) => ({ wch }));
    XLSX.utils.book_append_sheet(workbook, sheet, classSheetName(className));
  }
  if (notNeeded.length > 0) {
    const sheet = XLSX.utils.aoa_to_sheet([NOT_NEEDED_HEADERS, ...notNeeded]);
    sheet['!cols'] = NOT_NEEDED_WIDTHS.map((wch) => ({ wch }));
    XLSX.utils.book_append_sheet(workbook, sheet, 'Not needed');
  }
  return workbook;
}

export const taxTemplateBytes = (assets: readonly Asset[], electedOn: string | null, includeSupplied: boolean): Uint8Array =>
  writeWorkbookBytes(taxTemplateWorkbook(assets, electedOn, includeSupplied));
