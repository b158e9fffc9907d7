// The accountant evidence workbook of the selected claim period: thirteen sheets built
// with ExcelJS from the claim workspace, then packed again with fixed entry dates so
// that the same workspace and generation time always give the same bytes.
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { assertFinalExportAllowed, type ClaimWorkspace } from '../claim/claimWorkspace.ts';
import { writePurchases, writeTankMovements, writeTankReconciliation } from './ledgerSheets.ts';
import { writeEvidenceIndex, writeExceptions, writeRegisters } from './recordSheets.ts';
import { writeEligibilityHistory, writeIssueRegister, writePeriodSignoffs } from './reviewSheets.ts';
import { buildContext, writeClaimSummary, writeCover, writeVat201Support } from './summarySheets.ts';
import { writeWeeklySheets } from './weeklySheetsSheet.ts';
import { type WorkbookMode, workbookPeriodLabel } from './workbookName.ts';

export { DOCUMENT_WORKBOOK_SHEET_NAMES } from './summarySheets.ts';

export const NO_PERIOD_MESSAGE = 'Select a claim period before exporting an accountant evidence workbook.';

export interface WorkbookOptions {
  mode?: WorkbookMode;
  /** ISO 8601; defaults to the claim summary's `generatedAt`. */
  generatedAt?: string;
}

export type WorkbookBuild<T> = { ok: true; value: T } | { ok: false; message: string };

/** The generation time: the caller's, else the claim summary's; unreadable gives 1970. */
export function workbookGenerationTime(workspace: ClaimWorkspace, generatedAt?: string): Date {
  const ms = Date.parse(generatedAt ?? workspace.claimSummary.generatedAt);
  return new Date(Number.isNaN(ms) ? 0 : ms);
}

export function buildDocumentWorkbook(workspace: ClaimWorkspace, options: WorkbookOptions = {}): WorkbookBuild<ExcelJS.Workbook> {
  const mode = options.mode ?? 'final';
  if (!workspace.selectedPeriod) return { ok: false, message: NO_PERIOD_MESSAGE };
  if (mode === 'final') {
    const gate = assertFinalExportAllowed(workspace);
    if (!gate.ok) return { ok: false, message: gate.message };
  }
  const generatedAt = workbookGenerationTime(workspace, options.generatedAt);
  const workbook = new ExcelJS.Workbook();
  workbook.creator = 'Tolvar Fuelbook';
  workbook.lastModifiedBy = 'Tolvar Fuelbook';
  workbook.created = generatedAt;
  workbook.modified = generatedAt;
  workbook.calcProperties = { fullCalcOnLoad: true };
  workbook.properties = { ...workbook.properties, date1904: false };
  workbook.subject = `Accountant evidence workbook — ${workbookPeriodLabel(workspace)}`;
  workbook.description = 'Local-only, period-scoped diesel claim working paper with reviewed claim figures and supporting registers.';
  const ctx = buildContext(workspace, mode, generatedAt);
  for (const write of [writeCover, writeClaimSummary, writeVat201Support, writePurchases, writeTankReconciliation, writeTankMovements,
    writeWeeklySheets, writeIssueRegister, writeEligibilityHistory, writePeriodSignoffs, writeExceptions, writeEvidenceIndex, writeRegisters]) {
    write(workbook, ctx);
  }
  return { ok: true, value: workbook };
}

/** The package again, every entry dated `date`, DEFLATE level 6, DOS platform. */
export async function repackAtFixedDate(bytes: ArrayBuffer | Uint8Array, date: Date): Promise<Uint8Array> {
  const source = await JSZip.loadAsync(bytes);
  const out = new JSZip();
  for (const [name, entry] of Object.entries(source.files)) {
    if (entry.dir) continue;
    out.file(name, await entry.async('uint8array'), { date, createFolders: false });
  }
  return out.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 6 }, platform: 'DOS' });
}

export async function buildDocumentWorkbookBytes(workspace: ClaimWorkspace, options: WorkbookOptions = {}): Promise<WorkbookBuild<Uint8Array>> {
  const built = buildDocumentWorkbook(workspace, options);
  if (!built.ok) return built;
  // Stored, not deflated: the package is deflated once, when it is packed again.
  const written = await built.value.xlsx.writeBuffer({ zip: { compression: 'STORE' } } as Partial<ExcelJS.XlsxWriteOptions>);
  return { ok: true, value: await repackAtFixedDate(written as ArrayBuffer, workbookGenerationTime(workspace, options.generatedAt)) };
}
