// taxdesk's wire records: what the native side stores around each workbook and the
// requests of the create and save commands.
import type { StoredTaxWorkbook, TaxWorkbook } from './engine/workbook.ts';

/** One stored workbook without its workbook: the listing's entry. */
export interface TaxWorkbookSummary {
  id: string;
  entityName: string;
  yearOfAssessment: string;
  schemaVersion: string;
  createdAt: string;
  updatedAt: string;
}

/** One stored workbook. `workbook` is the page's document as it was saved; normalise it before use. */
export interface TaxWorkbookFile extends TaxWorkbookSummary {
  workbook: StoredTaxWorkbook | TaxWorkbook;
  /** Only on a load that restored the workbook from its backup: what happened. */
  recoveryNotice?: string;
}

/** A saved workbook whose file does not read (or is missing beside its backup). */
export interface UnreadableTaxWorkbook {
  id: string;
  fileName: string;
  missing: boolean;
  error: string;
  /** The backup's summary when the backup reads: opening the id restores it. */
  backup: TaxWorkbookSummary | null;
}

export interface TaxWorkbookListing {
  workbooks: TaxWorkbookSummary[];
  /** Workbook files that could not be read. */
  skippedCount: number;
  /** Each of them by name, and missing files whose backup is there. */
  unreadable?: UnreadableTaxWorkbook[];
}

export interface CreateTaxWorkbookRequest {
  entityName?: string | null;
  workbook?: TaxWorkbook;
}

export interface SaveTaxWorkbookRequest {
  /** Absent or null: saved under a new id. */
  id?: string | null;
  workbook: TaxWorkbook;
}
