// The reviewed fields of a printed row and of the close page, in review order, and the
// acknowledgement statements a reviewer accepts.

export const ROW_FIELDS = [
  'date', 'time', 'assetCode', 'litres', 'meterReading', 'activityCode', 'fieldBlock', 'operatorCode', 'notes', 'voided',
  'voidInitials', 'replacementRowNumber',
] as const;
export type RowField = (typeof ROW_FIELDS)[number];

export const CLOSE_FIELDS = [
  'openingPhysicalLitres', 'paperIssuedLitres', 'paperExpectedClosingLitres', 'physicalClosingLitres', 'paperVarianceLitres',
  'closingReadingDate', 'closingReadingTime', 'signaturePresent', 'pagesReturned', 'foremanName', 'handedToOfficeDate',
  'officeReceivedBy', 'officeReceivedDate',
] as const;
export type CloseField = (typeof CLOSE_FIELDS)[number];

/** The close page's litre figures, which reconcile the sheet and are never bulk-confirmed. */
export const CLOSE_LITRE_FIELDS: ReadonlySet<string> = new Set<CloseField>([
  'openingPhysicalLitres', 'paperIssuedLitres', 'paperExpectedClosingLitres', 'physicalClosingLitres', 'paperVarianceLitres',
]);

export const RECOGNITION_STATEMENT =
  'Before you accept these rows. This import reads the sheet automatically. It cannot tell whether the paper sheet itself contains errors, and it can misread handwriting. Before accepting, check that the captured total reconciles to the physical sheet and that any flagged rows are correct. By accepting, you confirm you have checked these rows against the signed paper sheet.';

export const MANUAL_STATEMENT =
  'Before you accept these rows. You have entered these values by hand. Before accepting, check that the captured total reconciles to the physical sheet. By accepting, you confirm these rows match the signed paper sheet.';

/** The wording of acknowledgements recorded by earlier versions; still accepted. */
export const EARLIER_STATEMENT = 'I reviewed the imported values against the signed PDF.';

export const ATTESTATION_STATEMENT = 'I checked every flagged cell against the signed paper sheet.';

export const ACCEPTED_STATEMENTS: ReadonlySet<string> = new Set([RECOGNITION_STATEMENT, MANUAL_STATEMENT, EARLIER_STATEMENT]);
