// Where each handwritten field lies on the printed weekly sheet (form v1, A4 landscape,
// 297 × 210 mm), in fractions of the page.

export interface NormalizedRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export type PageKind = 'issue' | 'close';

export interface FormRegion {
  key: string;
  formVersion: 'v1';
  pageNumber: number;
  pageKind: PageKind;
  rowNumber?: number;
  field: string;
  rect: NormalizedRect;
}

export interface FormGeometry {
  formVersion: 'v1';
  pageNumber: number;
  pageKind: PageKind;
  renderDpi: 200;
  regions: FormRegion[];
}

export const PAGE_WIDTH_MM = 297;
export const PAGE_HEIGHT_MM = 210;
export const ROWS_PER_ISSUE_PAGE = 10;

const LEFT_MM = 7;
const COLUMN_MM = (PAGE_WIDTH_MM - 2 * LEFT_MM) / 12;
const FIRST_ROW_MM = 63.2;
const ROW_HEIGHT_MM: Record<number, number> = { 1: 11.62, 2: 12.14 };
const VOID_BOX_MM = 5.5;

/** Issue-row fields in reading order, with their printed column. */
export const ROW_FIELDS: readonly [string, number][] = [
  ['date', 1], ['time', 2], ['assetCode', 3], ['litres', 4], ['meterReading', 5], ['activityCode', 6],
  ['fieldBlock', 7], ['operatorCode', 8], ['notes', 9], ['voided', 10], ['voidInitials', 11], ['replacementRowNumber', 9],
];

/** Close-page fields in reading order: left, top, width, height in millimetres. */
export const CLOSE_FIELDS: readonly [string, number, number, number, number][] = [
  ['openingPhysicalLitres', 9, 66, 90, 10],
  ['paperIssuedLitres', 103, 66, 90, 10],
  ['paperExpectedClosingLitres', 197, 66, 90, 10],
  ['physicalClosingLitres', 9, 82, 90, 11],
  ['paperVarianceLitres', 103, 82, 90, 11],
  ['closingReadingDate', 197, 82, 49.5, 11],
  ['closingReadingTime', 247.5, 82, 39.5, 11],
  ['foremanName', 9, 114, 55, 9],
  ['signaturePresent', 66, 113, 55, 11],
  ['handedToOfficeDate', 123, 114, 54, 9],
  ['pagesReturned', 9, 124.5, 168, 8],
  ['officeReceivedBy', 183, 112, 103, 10],
  ['officeReceivedDate', 183, 126, 103, 10],
];

export const mmRect = (left: number, top: number, width: number, height: number): NormalizedRect => ({
  x: left / PAGE_WIDTH_MM,
  y: top / PAGE_HEIGHT_MM,
  width: width / PAGE_WIDTH_MM,
  height: height / PAGE_HEIGHT_MM,
});

function issueRegions(pageNumber: number): FormRegion[] {
  const h = ROW_HEIGHT_MM[pageNumber];
  const regions: FormRegion[] = [];
  for (let r = 0; r < ROWS_PER_ISSUE_PAGE; r += 1) {
    const rowNumber = (pageNumber - 1) * ROWS_PER_ISSUE_PAGE + r + 1;
    for (const [field, c] of ROW_FIELDS) {
      const cellLeft = LEFT_MM + c * COLUMN_MM;
      const cellTop = FIRST_ROW_MM + r * h;
      const rect =
        field === 'voided'
          ? mmRect(cellLeft + (COLUMN_MM - VOID_BOX_MM) / 2, cellTop + (h - VOID_BOX_MM) / 2, VOID_BOX_MM, VOID_BOX_MM)
          : mmRect(cellLeft + 1, cellTop + 1, Math.max(1, COLUMN_MM - 2), h - 2);
      const key = `v1.page.${pageNumber}.row.${String(rowNumber).padStart(2, '0')}.${field}`;
      regions.push({ key, formVersion: 'v1', pageNumber, pageKind: 'issue', rowNumber, field, rect });
    }
  }
  return regions;
}

function closeRegions(): FormRegion[] {
  return CLOSE_FIELDS.map(([field, left, top, width, height]) => ({
    key: `v1.page.3.close.${field}`,
    formVersion: 'v1',
    pageNumber: 3,
    pageKind: 'close',
    field,
    rect: mmRect(left, top, width, height),
  }));
}

/** The fields of one page of the form; raises for another form or page. */
export function formGeometry(formVersion: string, pageNumber: number): FormGeometry {
  if (formVersion.toLowerCase() !== 'v1') throw new Error(`Unsupported weekly-sheet form geometry: ${formVersion}.`);
  if (pageNumber !== 1 && pageNumber !== 2 && pageNumber !== 3) throw new Error(`Weekly-sheet form v1 has no page ${pageNumber}.`);
  const pageKind: PageKind = pageNumber === 3 ? 'close' : 'issue';
  return { formVersion: 'v1', pageNumber, pageKind, renderDpi: 200, regions: pageKind === 'close' ? closeRegions() : issueRegions(pageNumber) };
}

export interface PixelRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The field's whole pixels on a page of W × H pixels. */
export function mapCropRect(rect: NormalizedRect, width: number, height: number): PixelRect {
  const finite = [rect.x, rect.y, rect.width, rect.height].every(Number.isFinite);
  if (
    !finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > 1 + 1e-12 ||
    rect.y + rect.height > 1 + 1e-12 || !Number.isFinite(width) || !Number.isFinite(height) || width <= 0 || height <= 0
  ) {
    throw new Error('Cannot map an invalid PDF crop rectangle.');
  }
  const left = Math.floor(rect.x * width);
  const top = Math.floor(rect.y * height);
  const right = Math.ceil((rect.x + rect.width) * width);
  const bottom = Math.ceil((rect.y + rect.height) * height);
  return { left, top, width: Math.max(1, Math.min(width, right) - left), height: Math.max(1, Math.min(height, bottom) - top) };
}
