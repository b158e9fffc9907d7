// File names of assetdesk's exports.
import type { AssetRegister } from '../model/register.ts';

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** Trimmed; only ASCII letters, digits, "_", whitespace and "-" kept; whitespace runs
 * as one "_"; at most 40 characters. */
export function exportFileStem(name: string): string {
  return name
    .trim()
    .replace(/[^A-Za-z0-9_\s-]/g, '')
    .replace(/\s+/g, '_')
    .slice(0, 40);
}

/** "{prefix}_{company}_FY{year}.xlsx", "Register" standing for an empty company name. */
export function reportFileName(prefix: string, companyName: string, year: number | string): string {
  const company = companyName.trim() === '' ? 'Register' : exportFileStem(companyName);
  return `${prefix}_${company}_FY${year}.xlsx`;
}

/** "{company or file stem}_{Mon}_{YYYY-MM-DD}.xlsx" for the full register export. */
export function registerExportFileName(register: AssetRegister, fileName: string, now: Date = new Date()): string {
  const stem = fileName.replace(/\.json$/i, '');
  const base = (register.registerSettings.companyName.trim() || stem)
    .replace(/[^A-Za-z0-9_-]+/g, '_')
    .replace(/_+/g, '_')
    .slice(0, 40);
  const month = register.registerSettings.financialYearEnd ?? register.fyEndMonth;
  const monthPart = month && month >= 1 && month <= 12 ? MONTHS[month - 1] : 'export';
  return `${base}_${monthPart}_${now.toISOString().slice(0, 10)}.xlsx`;
}
