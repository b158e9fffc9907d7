// Saving a built workbook: inside the desktop shell through the native export command
// (the user picks the place in the save dialog), in a plain browser as a download.
// Every failure comes back as its sentence.
import { downloadBytes } from '../downloadFile.ts';
import { bytesToBase64 } from '@tolvar/web/base64';
import { errorText, isDesktopShell } from '@tolvar/web/bridge';
import { call } from '../../commands.ts';
import type { ClaimWorkspace } from '../claim/claimWorkspace.ts';
import { buildDocumentWorkbookBytes, workbookGenerationTime } from './buildWorkbook.ts';
import { documentWorkbookFilename, documentWorkbookInputFingerprint, type WorkbookMode } from './workbookName.ts';

export const EXPORT_DIESEL_EVIDENCE_WORKBOOK_COMMAND = 'export_diesel_evidence_workbook';
export const XLSX_MEDIA_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

export type Saved = { ok: true; path: string | null } | { ok: false; message: string };

/** The native save: the chosen path, or null when the user cancelled. */
export async function saveDocumentWorkbookBytesNative(bytes: Uint8Array, suggestedName: string): Promise<Saved> {
  if (bytes.length === 0) return { ok: false, message: 'Workbook export produced no data.' };
  let reply: unknown;
  try {
    reply = await call(EXPORT_DIESEL_EVIDENCE_WORKBOOK_COMMAND, { bytesBase64: bytesToBase64(bytes), suggestedName });
  } catch (error) {
    return { ok: false, message: typeof error === 'string' ? error : error instanceof Error ? error.message : 'The native workbook save failed.' };
  }
  if (reply === null) return { ok: true, path: null };
  if (typeof reply !== 'string' || reply.trim() === '') return { ok: false, message: 'The native workbook export returned an invalid save path.' };
  return { ok: true, path: reply };
}

/**
 * The evidence and retention workbooks' save: native inside the desktop shell; a
 * browser download otherwise, which answers `downloaded` (neither a path nor a cancel).
 */
export async function saveWorkbookBytes(bytes: Uint8Array, name: string): Promise<Saved | { ok: true; downloaded: true }> {
  if (isDesktopShell()) return saveDocumentWorkbookBytesNative(bytes, name);
  downloadBytes(bytes, name, XLSX_MEDIA_TYPE);
  return { ok: true, downloaded: true };
}

export interface WorkbookExport {
  filename: string;
  mode: WorkbookMode;
  generatedAt: string;
  workbookInputFingerprint: string;
  savedPath?: string;
  cancelled?: true;
}

/** Builds and saves the workbook; `generatedAt` defaults to now. */
export async function exportDocumentExcelWorkbook(
  workspace: ClaimWorkspace, options: { mode?: WorkbookMode; generatedAt?: string } = {},
): Promise<{ ok: true; value: WorkbookExport } | { ok: false; message: string }> {
  const mode = options.mode ?? 'final';
  const generatedAt = workbookGenerationTime(workspace, options.generatedAt ?? new Date().toISOString()).toISOString();
  try {
    const built = await buildDocumentWorkbookBytes(workspace, { mode, generatedAt });
    if (!built.ok) return built;
    const result: WorkbookExport = {
      filename: documentWorkbookFilename(workspace, mode), mode, generatedAt, workbookInputFingerprint: documentWorkbookInputFingerprint(workspace, mode),
    };
    const saved = await saveWorkbookBytes(built.value, result.filename);
    if (!saved.ok) return saved;
    if ('path' in saved) {
      if (saved.path === null) result.cancelled = true;
      else result.savedPath = saved.path;
    }
    return { ok: true, value: result };
  } catch (error) {
    return { ok: false, message: errorText(error, 'Could not generate the accountant evidence workbook.') };
  }
}
