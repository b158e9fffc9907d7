// The export: the model, the package, and the native save dialog and write. Never
// rejects: every failure comes back as an error text.
import { bytesToBase64 } from '@tolvar/web/base64.ts';
import { errorText, isDesktopShell } from '@tolvar/web/bridge';
import { call } from '../../commands.ts';
import type { CompiledOutput } from '../../engine/compile.ts';
import type { TaxWorkbook } from '../../engine/workbook.ts';
import { buildExportModel, exportFileName } from './exportModel.ts';
import { buildXlsxBytes } from './xlsxBytes.ts';

export type ExportResult = { savedPath: string } | { cancelled: true } | { error: string };

export async function exportTaxWorkbook(workbook: TaxWorkbook, output: CompiledOutput): Promise<ExportResult> {
  if (!isDesktopShell()) return { error: 'Export requires the desktop application.' };
  try {
    const bytes = buildXlsxBytes(buildExportModel(workbook, output));
    const path = await call('export_tax_workbook', { bytesBase64: bytesToBase64(bytes), suggestedName: exportFileName(workbook) });
    return path ? { savedPath: path } : { cancelled: true };
  } catch (error) {
    return { error: errorText(error) };
  }
}
