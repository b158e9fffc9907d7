// Today, the financial year that contains it, and the date checks for adding an
// asset, disposing of one and bringing work in progress into use. Dates are
// "YYYY-MM-DD" texts and compare as texts.
import { dateOf, type Asset } from './asset.ts';

export interface CalendarWindow {
  today: string;
  fyStart: string;
  fyEnd: string;
}

/** The year-end month rules use when a register has none: February. */
export const DEFAULT_FY_END_MONTH = 2;

const pad = (n: number) => String(n).padStart(2, '0');

/** The local calendar date. */
export function localToday(now: Date = new Date()): string {
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

function lastDayOf(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** The first and last day of the financial year ending in month `month` that contains `today`. */
export function financialYearWindow(month: number, today: string = localToday()): CalendarWindow {
  const year = Number(today.slice(0, 4));
  const todayMonth = Number(today.slice(5, 7));
  const endYear = todayMonth <= month ? year : year + 1;
  const startMonth = month === 12 ? 1 : month + 1;
  const startYear = month === 12 ? endYear : endYear - 1;
  return {
    today,
    fyStart: `${startYear}-${pad(startMonth)}-01`,
    fyEnd: `${endYear}-${pad(month)}-${pad(lastDayOf(endYear, month))}`,
  };
}

export interface NewAssetDates {
  purchaseDate?: string;
  availableForUseDate?: string;
}

export interface NewAssetDateErrors {
  purchaseDate?: string;
  availableForUseDate?: string;
}

export function newAssetDateErrors(values: NewAssetDates, window: CalendarWindow): NewAssetDateErrors {
  const errors: NewAssetDateErrors = {};
  const purchase = dateOf(values.purchaseDate);
  const available = dateOf(values.availableForUseDate);
  if (purchase === undefined) errors.purchaseDate = 'Purchase date is required.';
  else if (purchase < window.fyStart) errors.purchaseDate = 'Purchase date cannot be before the start of the current financial year.';
  else if (purchase > window.today) errors.purchaseDate = 'Purchase date cannot be in the future.';
  if (available !== undefined) {
    if (purchase !== undefined && available < purchase) {
      errors.availableForUseDate = 'Available for use date cannot be before the purchase date.';
    } else if (available > window.today) {
      errors.availableForUseDate = 'Available for use date cannot be in the future.';
    } else if (available > window.fyEnd) {
      errors.availableForUseDate = 'Available for use date cannot be after the end of the current financial year.';
    }
  }
  return errors;
}

export function firstNewAssetDateError(values: NewAssetDates, window: CalendarWindow): string | undefined {
  const errors = newAssetDateErrors(values, window);
  return errors.purchaseDate ?? errors.availableForUseDate;
}

export function disposalDateError(asset: Asset, date: string | undefined, window: CalendarWindow): string | undefined {
  const disposal = dateOf(date);
  if (disposal === undefined) return 'Disposal date is required.';
  const before = (other: string | undefined) => dateOf(other) !== undefined && disposal < other!;
  if (before(asset.purchaseDate)) return 'Disposal date cannot be before the purchase date.';
  if (before(asset.availableForUseDate)) return 'Disposal date cannot be before the available for use date.';
  if (before(asset.takeOnDate)) return 'Disposal date cannot be before the take-on date.';
  if (disposal > window.today) return 'Disposal date cannot be in the future.';
  if (disposal < window.fyStart || disposal > window.fyEnd) return 'Disposal date must be within the current financial year.';
  return undefined;
}

export function readyForUseDateError(asset: Asset, date: string | undefined, window: CalendarWindow): string | undefined {
  const ready = dateOf(date);
  if (ready === undefined) return 'Date ready for use is required.';
  const purchase = dateOf(asset.purchaseDate);
  if (purchase !== undefined && ready < purchase) return 'Date ready for use cannot be before the purchase date.';
  if (ready > window.today) return 'Date ready for use cannot be in the future.';
  if (ready < window.fyStart || ready > window.fyEnd) return 'Date ready for use must be within the current financial year.';
  return undefined;
}
