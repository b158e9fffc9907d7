// Which one weekly sheet a returned file holds, from the identities of all its pages.
import { WeeklyPdfIdentityError } from './identityErrors.ts';
import type { PageIdentity } from './pageIdentity.ts';

export interface SheetIdentity {
  sheetId: string;
  businessCode: string;
  tankCode: string;
  isoWeek: string;
  totalPages: number;
  pageNumbers: number[];
  formVersion: string;
  pages: PageIdentity[];
}

export const SUPPORTED_FORM_VERSIONS: readonly string[] = ['v1'];

function missingPageMessage(missing: number[]): string {
  if (missing.length === 0) return 'The PDF is missing pages from its declared page set.';
  return `The PDF is missing page${missing.length > 1 ? 's' : ''} ${missing.join(', ')}.`;
}

/** The sheet the pages form; raises unless they are one complete sheet of a supported form. */
export function resolveSheetIdentity(pages: readonly PageIdentity[], supported: readonly string[] = SUPPORTED_FORM_VERSIONS): SheetIdentity {
  if (pages.length === 0) throw new WeeklyPdfIdentityError('empty_page_set', 'The PDF contains no decoded pages.');
  const first = pages[0];
  const upper = (s: string) => s.toUpperCase();
  for (const page of pages) {
    if (
      upper(page.sheetId) !== upper(first.sheetId) || upper(page.businessCode) !== upper(first.businessCode) ||
      upper(page.tankCode) !== upper(first.tankCode) || upper(page.isoWeek) !== upper(first.isoWeek)
    ) {
      throw new WeeklyPdfIdentityError('mixed_sheet_identity', 'All PDF pages must belong to one weekly sheet.');
    }
    if (page.totalPages !== first.totalPages) {
      throw new WeeklyPdfIdentityError('mixed_page_count', 'The PDF pages contain conflicting page counts.');
    }
  }
  const numbers = pages.map((p) => p.pageNumber);
  if (new Set(numbers).size !== numbers.length) {
    throw new WeeklyPdfIdentityError('duplicate_page', 'The PDF contains a duplicate weekly-sheet page.');
  }
  const total = first.totalPages ?? 0;
  const missing: number[] = [];
  for (let n = 1; n <= total; n += 1) if (!numbers.includes(n)) missing.push(n);
  if (missing.length > 0 || pages.length !== total) {
    throw new WeeklyPdfIdentityError('missing_page', missingPageMessage(missing));
  }
  const versions = [...new Set(pages.map((p) => (p.formVersion ?? '').trim().toLowerCase()).filter((v) => v !== ''))];
  if (versions.length === 0) throw new WeeklyPdfIdentityError('form_version_missing', 'The PDF form version could not be decoded.');
  if (versions.length > 1) throw new WeeklyPdfIdentityError('mixed_form_version', 'The PDF pages contain conflicting form versions.');
  if (!supported.some((v) => v.toLowerCase() === versions[0])) {
    throw new WeeklyPdfIdentityError('unsupported_form_version', `Weekly-sheet form ${versions[0]} is not supported.`);
  }
  const sorted = [...pages].sort((a, b) => a.pageNumber - b.pageNumber);
  return {
    sheetId: upper(first.sheetId),
    businessCode: upper(first.businessCode),
    tankCode: upper(first.tankCode),
    isoWeek: upper(first.isoWeek),
    totalPages: total,
    pageNumbers: sorted.map((p) => p.pageNumber),
    formVersion: versions[0],
    pages: sorted,
  };
}
