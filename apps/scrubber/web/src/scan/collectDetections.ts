// The detections of a scanned workbook and of a workbook's file name, each with
// where it was found.
import { detectEntities } from '../detection/detectEntities.ts';
import { isPersonName } from '../detection/names.ts';
import type { Detection, EntryLocation, LocationKind } from '../vault/mappingVault.ts';
import type { ScannedCell, ScannedCellKind, ScannedOutline, ScannedWorkbook } from './scanWorkbook.ts';

const LOCATION_KIND: Readonly<Record<ScannedCellKind, LocationKind>> = {
  string: 'cell',
  number: 'cell',
  note: 'note',
  formula: 'formula',
  formulaResult: 'formulaResult',
  hyperlink: 'hyperlink',
  headerFooter: 'headerFooter',
  validation: 'validation',
  conditionalFormat: 'conditionalFormat',
  table: 'table',
};

const REASON_SUFFIX: Partial<Record<ScannedCellKind, string>> = {
  formula: ' (inside formula - sanitized export blocker)',
  formulaResult: ' (cached formula result - sanitized export blocker)',
};

/** Generic user names that workbook writers put in the properties. */
export const IGNORED_PROPERTY_VALUES: ReadonlySet<string> = new Set([
  'user', 'admin', 'administrator', 'microsoft office user', 'windows user', 'openpyxl', 'apache poi', 'exceljs', 'unknown',
]);
const PERSON_PROPERTIES: ReadonlySet<string> = new Set(['creator', 'lastModifiedBy', 'manager']);

const located = (detections: Detection[], location: EntryLocation, suffix = '') =>
  detections.map((detection) => ({ ...detection, reason: detection.reason + suffix, location }));

export function collectWorkbookDetections(scanned: ScannedWorkbook): Detection[] {
  const found: Detection[] = [];
  for (const cell of scanned.cells) {
    for (const detection of cellDetections(scanned.fileName, cell)) found.push(detection);
  }
  for (const detection of outlineDetections(scanned)) found.push(detection);
  return found;
}

/** The detections of one scanned cell of the workbook `file`. */
export function cellDetections(file: string, cell: ScannedCell): Detection[] {
  const detections = detectEntities(cell.text, { left: cell.contextLeft, header: cell.contextHeader });
  if (detections.length === 0) return detections;
  const location: EntryLocation = { file, sheet: cell.sheet, cell: cell.address, kind: LOCATION_KIND[cell.kind] };
  return located(detections, location, REASON_SUFFIX[cell.kind]);
}

/** The detections of a workbook's sheet names, defined names and properties, after those of its cells. */
export function outlineDetections(scanned: ScannedOutline): Detection[] {
  const file = scanned.fileName;
  const found: Detection[] = [];
  for (const sheet of scanned.sheets) {
    for (const detection of located(detectEntities(sheet), { file, sheet, kind: 'sheetName' }, ' (sheet name - reported only)')) found.push(detection);
  }
  for (const name of scanned.definedNames) {
    for (const detection of located(detectEntities(name), { file, sheet: name, kind: 'definedName' }, ' (defined name)')) found.push(detection);
  }
  for (const [name, value] of Object.entries(scanned.metadata)) {
    const trimmed = value.trim();
    if (IGNORED_PROPERTY_VALUES.has(trimmed.toLowerCase())) continue;
    const location: EntryLocation = { file, sheet: `metadata:${name}`, kind: 'metadata' };
    const detections = located(detectEntities(value), location);
    if (detections.length === 0 && PERSON_PROPERTIES.has(name) && isPersonName(trimmed)) {
      detections.push({ rawValue: trimmed, entityType: 'Person', confidence: 'medium', reason: `workbook metadata field "${name}"`, location });
    }
    for (const detection of detections) found.push(detection);
  }
  return found;
}

export function fileNameDetections(fileName: string): Detection[] {
  const stem = fileName.replace(/\.[^.]*$/, '');
  return located(detectEntities(stem), { file: fileName, kind: 'fileName' });
}
