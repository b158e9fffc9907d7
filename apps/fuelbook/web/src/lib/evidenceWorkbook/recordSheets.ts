// The evidence workbook's record sheets: exceptions with the generated audit issues,
// the evidence index, and the setup registers the period's records use.
import type ExcelJS from 'exceljs';
import { ACTIVITY_CLASSIFICATION_OPTIONS, activityClassification } from '../model/setup.ts';
import { dateTimeCell, type Row, textCell, yesNo } from './cellValues.ts';
import type { BuildContext } from './summarySheets.ts';
import { addSheet, FORMATS, writeSection, writeTable, writeTitle } from './sheetLayout.ts';
import { newestImport } from './weeklySheetsSheet.ts';

type Rec = Record<string, unknown>;
const obj = (v: unknown): Rec => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Rec) : {});
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const columnsOf = (headers: readonly string[], widths: readonly number[], formats: Record<number, string> = {}) =>
  headers.map((header, i) => ({ header, width: widths[i], format: formats[i] }));

export function writeExceptions(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const w = ctx.workspace;
  const sheet = addSheet(workbook, 'Exceptions & Risks');
  const at = writeTitle(sheet, 'Exceptions & Risks', 'Selected-period and explicitly document-wide/unscoped exceptions plus generated audit issues. A resolved variance control never reclassifies shortage litres as eligible.');
  const overrides = new Map(w.doc.auditOverrides.map((o) => [o.issueId, o]));
  const rows: Row[] = w.supportRecords.exceptions.map(({ record: e, exportScopeLabel, exportScopeReason }) => {
    const last = e.resolutions?.[e.resolutions.length - 1];
    return [
      e.id, '', textCell(e.kind), textCell(e.title), textCell(e.detail), textCell(e.relatedMovementId) || textCell(e.relatedSheetId) || textCell(e.relatedTankWeekId),
      textCell(e.status), textCell(last?.by), textCell(last?.reason), dateTimeCell(e.updatedAt), textCell(last?.action), exportScopeLabel, exportScopeReason,
    ];
  });
  for (const issue of w.auditIssues) {
    const override = overrides.get(issue.id);
    rows.push([
      issue.id, issue.severity, issue.category, issue.title, issue.explanationPlainEnglish, `${issue.relatedRecordType}: ${issue.relatedRecordId}`,
      textCell(issue.status), textCell(override?.status), textCell(override?.reviewerNote), null, issue.suggestedAction, 'Selected-period audit', '',
    ]);
  }
  writeTable(sheet, at, columnsOf(
    ['Exception / audit ID', 'Severity', 'Category', 'Title', 'Explanation', 'Related record', 'Status', 'Reviewer override',
      'Accepted-risk / resolution note', 'Updated', 'Action', 'Scope', 'Scope reason'],
    [36, 13, 20, 38, 80, 42, 18, 22, 52, 19, 60, 24, 70], { 9: FORMATS.dateTime },
  ), rows);
}

const managedName = (path: string) => path.split(/[/\\]/).filter((s) => s !== '').pop() ?? '';

function identityText(e: Rec, U: Rec | undefined): string {
  if (e.identitySource === 'pdf_decoded') return 'Identity read from the PDF (QR verified)';
  if (e.identitySource === 'unverified') return 'Identity unverified — user-asserted';
  if ((textCell(e.sheetId) && textCell(e.isoWeek)) || textCell(U?.printedSheetId)) {
    const pages = list(U?.pageProvenance);
    if (U && pages.length > 0) {
      return pages.map((p) => {
        const page = obj(p);
        return `file ${textCell(page.filePageNumber)}→form ${textCell(page.decodedPageNumber)} (${textCell(page.identitySource)}, ${textCell(page.renderDpi)} DPI, ${textCell(page.rotationDegrees)}°)`;
      }).join('; ');
    }
    return 'Linked identity recorded (legacy import without page map)';
  }
  return 'No linked weekly identity';
}

export function writeEvidenceIndex(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const w = ctx.workspace;
  const sheet = addSheet(workbook, 'Evidence Index');
  const at = writeTitle(sheet, 'Evidence Index', 'Paths are local references and may not work on another machine. The workbook indexes evidence; it does not embed PDF binaries.');
  const hashCounts = new Map<string, number>();
  for (const e of w.doc.evidence) if (typeof e.sha256 === 'string' && e.sha256) hashCounts.set(e.sha256, (hashCounts.get(e.sha256) ?? 0) + 1);
  const rows: Row[] = w.supportRecords.evidence.map(({ record, exportScopeLabel, exportScopeReason }) => {
    const e = record as unknown as Rec;
    const U = newestImport(w.doc.weeklyPdfImports.filter((i) => i.evidenceId === record.id));
    const path = textCell(record.localPath);
    const sha = textCell(e.sha256) || textCell(U?.sha256);
    const count = sha ? hashCounts.get(sha) ?? 0 : 0;
    const ack = obj(U?.acknowledgement);
    const status = record.status === 'superseded'
      ? `Superseded ${textCell(record.supersededAt).slice(0, 10)} — ${textCell(record.supersededReason) || 'corrected'}${record.supersededByEvidenceId ? ` (replaced by ${record.supersededByEvidenceId})` : ''}`
      : 'Active';
    const pages = Array.isArray(record.pageNumbers) ? record.pageNumbers.join(', ') : textCell(record.pageNumber);
    return [
      record.id, textCell(record.kind), status, textCell(e.originalFilename) || managedName(path), managedName(path), path,
      w.periodPurchases.filter((p) => p.evidenceId === record.id).map((p) => p.id).join('; '), textCell(record.sheetId),
      U ? textCell(U.id) : textCell(e.importRunId), pages, typeof e.sizeBytes === 'number' ? e.sizeBytes : U && typeof U.sizeBytes === 'number' ? U.sizeBytes : null,
      sha, dateTimeCell(record.createdAt), U ? dateTimeCell(U.importedAt) : null, '', path ? 'Managed local reference' : 'No managed file path',
      count > 1 ? `Duplicate hash (${count})` : list(record.qualityWarnings).includes('duplicate_page') ? 'Duplicate page warning' : 'No duplicate indicated',
      U && Object.keys(ack).length > 0 ? `${textCell(ack.statement)} ${textCell(ack.reviewer)} — ${textCell(ack.acknowledgedAt)}` : '',
      identityText(e, U), textCell(record.notes), exportScopeLabel, exportScopeReason,
    ];
  });
  writeTable(sheet, at, columnsOf(
    ['Evidence ID', 'Type', 'Record status', 'Original filename', 'Managed filename', 'Managed local path', 'Linked purchase', 'Linked sheet', 'Linked import',
      'Pages', 'Size bytes', 'SHA-256', 'Recorded at', 'Imported at', 'Original path retained', 'Immutable-copy status', 'Duplicate status',
      'Acknowledgement / provenance', 'Identity verification', 'Notes', 'Scope', 'Scope reason'],
    [34, 18, 30, 32, 32, 70, 32, 32, 32, 12, 14, 66, 19, 19, 24, 25, 25, 80, 34, 44, 24, 74], { 12: FORMATS.dateTime, 13: FORMATS.dateTime },
  ), rows);
}

const treatmentLabel = (value: string) => ACTIVITY_CLASSIFICATION_OPTIONS.find((o) => o.value === value)?.label ?? value;

export function writeRegisters(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const w = ctx.workspace;
  const { doc } = w;
  const sheet = addSheet(workbook, 'Registers');
  let at = writeTitle(sheet, 'Registers', 'Compact setup registers limited to records used by the selected-period movements, purchases, sheets or tank-week controls.');
  const accounts = new Set<string>();
  for (const m of w.periodMovements) {
    accounts.add(m.sourceAccountId);
    accounts.add(m.destinationAccountId);
  }
  for (const p of w.periodPurchases) for (const d of Array.isArray(p.destinations) ? p.destinations : []) accounts.add(d.accountId);
  const tankEntities = new Set<string>([...w.periodTankWeeks.map((t) => t.tankEntityId), ...w.supportRecords.sheets.map((s) => s.record.tankEntityId)]);
  const rowsById = new Map(doc.captureRows.map((r) => [r.id, r]));
  const activityCodes = new Set<string>();
  const operatorCodes = new Set<string>();
  const locationCodes = new Set<string>();
  for (const m of w.periodIssues) {
    if (m.activityCode) activityCodes.add(m.activityCode);
    if (m.operatorCode) operatorCodes.add(m.operatorCode);
    const row = m.sheetRowId ? rowsById.get(m.sheetRowId) : undefined;
    if (row?.activityCode) activityCodes.add(row.activityCode);
    if (row?.operatorCode) operatorCodes.add(row.operatorCode);
    if (row?.locationCode) locationCodes.add(row.locationCode);
  }
  const tanks = doc.tanks.filter((t) => tankEntities.has(t.id) || accounts.has(t.accountId));
  const tankLocations = new Set(tanks.map((t) => textCell(t.locationId)).filter((id) => id !== ''));
  at = writeSection(sheet, at, 'Tanks');
  at = writeTable(sheet, at, columnsOf(['ID', 'Code', 'Name', 'Location', 'Capacity (L)', 'Account ID', 'Active'], [30, 14, 26, 28, 16, 28, 10], { 4: FORMATS.litres }),
    tanks.map((t) => [t.id, t.code, t.name, textCell(t.location), typeof t.capacityLitres === 'number' ? t.capacityLitres : null, t.accountId, yesNo(t.active)]));
  at = writeSection(sheet, at, 'Assets');
  at = writeTable(sheet, at, columnsOf(['ID', 'Code', 'Name', 'Type', 'Default use', 'Account ID', 'Active'], [30, 14, 26, 18, 24, 28, 10]),
    doc.assets.filter((a) => accounts.has(a.accountId)).map((a) => [a.id, a.code, a.name, textCell(a.assetType), textCell(a.defaultUsage), a.accountId, yesNo(a.active)]));
  at = writeSection(sheet, at, 'Activities');
  at = writeTable(sheet, at, columnsOf(['ID', 'Code', 'Name', 'Default eligibility treatment', 'Active'], [30, 14, 30, 34, 10]),
    doc.activities.filter((a) => activityCodes.has(a.code)).map((a) => [a.id, a.code, a.name, treatmentLabel(activityClassification(a)), yesNo(a.active)]));
  at = writeSection(sheet, at, 'Operators');
  at = writeTable(sheet, at, columnsOf(['ID', 'Code', 'Name', 'Active'], [30, 14, 30, 10]),
    doc.operators.filter((o) => operatorCodes.has(o.code)).map((o) => [o.id, o.code, o.name, yesNo(o.active)]));
  at = writeSection(sheet, at, 'Locations');
  writeTable(sheet, at, columnsOf(['ID', 'Code', 'Name', 'Active'], [30, 14, 30, 10]),
    doc.locations.filter((l) => locationCodes.has(l.code) || tankLocations.has(l.id)).map((l) => [l.id, l.code, l.name, yesNo(l.active)]));
}
