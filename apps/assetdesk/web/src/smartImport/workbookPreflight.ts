// The cheap look at a workbook package before any full read: which sheets it holds,
// how big each part really inflates to, and which sheets to leave out.
import JSZip from 'jszip';
import * as XLSX from 'xlsx';
import { sheetRows } from '../import/sheetRows.ts';
import { measureWorkbookPackage } from '../import/workbookSizeGuard.ts';
import { classifySheet, isBloatedSheet, isNotesSheet } from './classifySheet.ts';
import { hasHeaderCandidate } from './headerCandidate.ts';
import {
  LARGE_WORKBOOK_ROWS, LARGE_WORKBOOK_SHEETS, megabytes, NO_WORKBOOK_XML, PAYLOAD_BLOCK_BYTES, PAYLOAD_BLOCKED,
  PAYLOAD_WARN_BYTES, PREVIEW_ROWS, SHARED_STRINGS_BLOCK_BYTES, SHARED_STRINGS_WARN_BYTES, UNREADABLE_ZIP, XLSX_ONLY,
} from './preflightLimits.ts';
import type { WorkbookPreflight } from './preflightTypes.ts';
import { dimensionCells, dimensionRows, listSheets } from './workbookSheetList.ts';
import { errorText } from '@tolvar/web/bridge';

const SHARED_STRINGS = 'xl/sharedStrings.xml';

export function failedPreflight(fileName: string, fileSize: number, error: string): WorkbookPreflight {
  return {
    sourceWorkbook: fileName, sheetCount: 0, estimatedRowCount: 0, fileSizeBytes: fileSize, totalXmlUncompressedBytes: 0,
    sheetProfiles: [], warnings: [], parseErrors: [error], requiresLargeWorkbookMode: false, requiresManualSelection: false,
    blockedBeforeScan: true, suggestedExcludedSheets: [], blockReason: error,
  };
}

/** First rows of every sheet not skipped, read once; no sheet has rows when the read fails. */
function previewRows(bytes: Uint8Array, sheetNames: string[]): Map<string, unknown[][]> {
  const rows = new Map<string, unknown[][]>();
  if (sheetNames.length === 0) return rows;
  try {
    const workbook = XLSX.read(bytes, { type: 'array', sheetRows: PREVIEW_ROWS, cellDates: true, sheets: sheetNames });
    for (const name of sheetNames) {
      const sheet = workbook.Sheets[name];
      if (sheet) rows.set(name, sheetRows(sheet));
    }
  } catch {
    rows.clear();
  }
  return rows;
}

/** A part's text; none when it is missing or will not inflate as its headers claim. */
async function partText(zip: JSZip, path: string): Promise<string | undefined> {
  try {
    return await zip.file(path)?.async('string');
  } catch {
    return undefined;
  }
}

const plural = (count: number) => (count === 1 ? '' : 's');

export async function preflight(bytes: Uint8Array, fileName: string, fileSize: number): Promise<WorkbookPreflight> {
  if (!/\.xlsx$/i.test(fileName)) return failedPreflight(fileName, fileSize, XLSX_ONLY);
  // Sizes come from the guard, which counts the bytes each part really inflates to:
  // a package's own headers may under-state them.
  const measured = await measureWorkbookPackage(bytes);
  if (measured.refusal) return failedPreflight(fileName, fileSize, measured.refusal);
  if (!measured.isPackage) return failedPreflight(fileName, fileSize, UNREADABLE_ZIP);
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes, { checkCRC32: false });
  } catch (error) {
    return failedPreflight(fileName, fileSize, errorText(error, UNREADABLE_ZIP));
  }
  const sizeOf = (path: string) => measured.partSizes.get(path) ?? 0;
  const totalXml = [...measured.partSizes].reduce((sum, [path, size]) => (path.toLowerCase().endsWith('.xml') ? sum + size : sum), 0);
  const workbookXml = await partText(zip, 'xl/workbook.xml');
  const relsXml = await partText(zip, 'xl/_rels/workbook.xml.rels');
  if (workbookXml === undefined || relsXml === undefined) return failedPreflight(fileName, fileSize, NO_WORKBOOK_XML);

  const sharedStrings = sizeOf(SHARED_STRINGS);
  const warnings: string[] = [];
  if (sharedStrings >= SHARED_STRINGS_WARN_BYTES) {
    warnings.push(`Shared strings XML is very large (${megabytes(sharedStrings)} MB). The register may be bloated or contain heavy text history.`);
  }
  if (totalXml >= PAYLOAD_WARN_BYTES) {
    warnings.push(`Workbook XML payload is very large (~${megabytes(totalXml)} MB). Review sheet inclusion before scanning.`);
  }

  const listed = listSheets(workbookXml, relsXml);
  const facts = [];
  for (const sheet of listed) {
    const xml = (await partText(zip, sheet.path)) ?? '';
    const size = measured.partSizes.has(sheet.path) ? sizeOf(sheet.path) : xml.length;
    facts.push({ sheet, size, rowCount: dimensionRows(xml), cellCount: dimensionCells(xml) });
  }
  const checked = facts
    .filter(({ sheet, size, rowCount, cellCount }) => !isBloatedSheet({ xmlUncompressedBytes: size, rowCount, cellCount }) && !isNotesSheet(sheet.name))
    .map(({ sheet }) => sheet.name);
  const preview = previewRows(bytes, checked);
  const profiles = facts.map(({ sheet, size, rowCount, cellCount }) => classifySheet({
    sheetName: sheet.name, sheetPath: sheet.path, rowCount, cellCount, xmlUncompressedBytes: size, isHidden: sheet.hidden,
    hasHeaderCandidate: checked.includes(sheet.name) && hasHeaderCandidate(preview.get(sheet.name) ?? []),
  }));

  const estimatedRowCount = profiles.reduce((sum, profile) => sum + profile.rowCount, 0);
  const suggestedExcludedSheets = profiles.filter((profile) => profile.suggestedExclude).map((profile) => profile.sheetName);
  const unsafe = profiles.filter((profile) => profile.isUnsafe).length;
  const largeMode = profiles.length > LARGE_WORKBOOK_SHEETS || estimatedRowCount > LARGE_WORKBOOK_ROWS;
  if (largeMode) {
    warnings.push(`This register is large (${profiles.length} sheets, ~${estimatedRowCount} rows). Processing may take a moment; review generic sheets before including them.`);
  }
  if (suggestedExcludedSheets.length > 0) {
    const names = suggestedExcludedSheets.slice(0, 8).join(', ') + (suggestedExcludedSheets.length > 8 ? '…' : '');
    warnings.push(`Tolvar suggests excluding ${suggestedExcludedSheets.length} non-asset or noisy sheet${plural(suggestedExcludedSheets.length)} before scanning: ${names}.`);
  }
  if (unsafe > 0) warnings.push(`${unsafe} sheet${plural(unsafe)} flagged as unsafe/bloated and should be reviewed before scan.`);
  const blocked = sharedStrings >= SHARED_STRINGS_BLOCK_BYTES || totalXml >= PAYLOAD_BLOCK_BYTES;
  if (blocked) warnings.unshift(PAYLOAD_BLOCKED);
  return {
    sourceWorkbook: fileName,
    sheetCount: profiles.length,
    estimatedRowCount,
    fileSizeBytes: fileSize,
    totalXmlUncompressedBytes: totalXml,
    sheetProfiles: profiles,
    warnings,
    parseErrors: [],
    requiresLargeWorkbookMode: largeMode,
    requiresManualSelection: largeMode || unsafe > 0 || suggestedExcludedSheets.length > 0 || profiles.some((profile) => profile.defaultAction === 'review'),
    blockedBeforeScan: blocked,
    suggestedExcludedSheets,
    blockReason: blocked ? PAYLOAD_BLOCKED : null,
  };
}
