// Where every region of the printed sheet lies, in millimetres from the top-left
// corner of the A4 landscape page. The scan reader cuts fields at these positions, so
// every region is placed absolutely at a fixed size: no font can move a rule or a box.
import { weeklySheetForm } from '../model/sheets.ts';

const FRAME = 7;

export const printLayout = {
  pageWidth: weeklySheetForm.widthMm,
  pageHeight: weeklySheetForm.heightMm,
  /** Registration marks: filled squares this far from the two nearest edges. */
  markInset: 3,
  markSize: weeklySheetForm.registrationMarkMm,
  /** The frame, inset from every page edge; its border is drawn inside it. */
  frameInset: FRAME,
  frameWidth: weeklySheetForm.widthMm - 2 * FRAME,
  frameHeight: weeklySheetForm.heightMm - 2 * FRAME,
  mastheadTop: FRAME,
  mastheadHeight: 9,
  metaTop: FRAME + 9,
  /** The second row ends below the reader's QR box, so no rule crosses it. */
  metaRowHeights: [13, 22.8] as const,
  stripTop: FRAME + 44.8,
  stripHeight: 3.4,
  gridTop: FRAME + 48.2,
  gridHeaderHeight: 8,
  /** The first printed row's top rule. */
  firstRowTop: 63.2,
  rowHeightByPage: { 1: 11.62, 2: 12.14 } as Record<number, number>,
  columnCount: 12,
  columnWidth: (weeklySheetForm.widthMm - 2 * FRAME) / 12,
  footerHeight: weeklySheetForm.footerZoneMm,
  footerTop: weeklySheetForm.heightMm - FRAME - weeklySheetForm.footerZoneMm,
  /** The page QR: a 16 mm square well inside the reader's 270–290 × 31–51 mm search box. */
  qr: { left: 272.5, top: 33, size: 16 },
  /** The large identity QR of the close page. */
  identityQrSize: 28,
} as const;

/**
 * The issue grid is laid out this many times larger and scaled down when painted:
 * the browser snaps every rule to a whole CSS pixel (0.26 mm) of the layout, and at
 * this scale that rounding shrinks to a sixteenth of a millimetre.
 */
export const GRID_SCALE = 4;

/** Rows on a page after the first issue page print at the second page's height. */
export function rowHeightOf(pageNumber: number): number {
  return printLayout.rowHeightByPage[pageNumber] ?? printLayout.rowHeightByPage[2]!;
}

/** The codes bar sits between the last row of page 1 and the footer. */
export function codesBarTop(): number {
  return printLayout.firstRowTop + weeklySheetForm.rowsPerPage * rowHeightOf(1);
}

/** The close page's identity panel runs from here down to the footer. */
export const IDENTITY_TOP = 139;

export interface MmBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The writing areas of the close page, where the reader looks for the office's and the foreman's entries. */
export const closeFields = {
  openingPhysicalLitres: { left: 9, top: 66, width: 90, height: 10 },
  paperIssuedLitres: { left: 103, top: 66, width: 90, height: 10 },
  paperExpectedClosingLitres: { left: 197, top: 66, width: 90, height: 10 },
  physicalClosingLitres: { left: 9, top: 82, width: 90, height: 11 },
  paperVarianceLitres: { left: 103, top: 82, width: 90, height: 11 },
  closingReadingDate: { left: 197, top: 82, width: 49.5, height: 11 },
  closingReadingTime: { left: 247.5, top: 82, width: 39.5, height: 11 },
  foremanName: { left: 9, top: 114, width: 55, height: 9 },
  signaturePresent: { left: 66, top: 113, width: 55, height: 11 },
  handedToOfficeDate: { left: 123, top: 114, width: 54, height: 9 },
  pagesReturned: { left: 9, top: 124.5, width: 168, height: 8 },
  officeReceivedBy: { left: 183, top: 112, width: 103, height: 10 },
  officeReceivedDate: { left: 183, top: 126, width: 103, height: 10 },
} as const satisfies Record<string, MmBox>;

/** Returned-page tick boxes 1, 2 and 3: centres at these fractions of the pages-returned field. */
export const returnedPageBoxFractions = [0.17, 0.223, 0.273] as const;
export const returnedPageBoxSize = 4.5;
