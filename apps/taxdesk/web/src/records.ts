// taxdesk's wire records: what the native side stores around each workbook and the
// requests of the create and save commands.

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
  workbook: unknown;
}

export interface TaxWorkbookListing {
  workbooks: TaxWorkbookSummary[];
  /** Workbook files that could not be read (named on the native side's error stream only). */
  skippedCount: number;
}

export interface CreateTaxWorkbookRequest {
  entityName?: string | null;
  workbook?: unknown;
}

export interface SaveTaxWorkbookRequest {
  /** Absent or null: saved under a new id. */
  id?: string | null;
  workbook: unknown;
}
