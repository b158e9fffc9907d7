// The working paper of one client and financial year, built in memory from the stored
// client with the engines run again now. Every cell holds a value; there are no
// formulas, so the workbook shows exactly what the engines computed at export time.
import { writeWorkbook } from '@tolvar/web/workbook/writeWorkbook.ts';
import ExcelJS from 'exceljs';
import { summariseVatYear } from '../engine/monthly.ts';
import type { VatClient } from '../store/records.ts';
import { writeAnnualSheet } from './annualSheet.ts';
import { writeAuditTrailSheet } from './auditTrailSheet.ts';
import { writeBooksSheet } from './booksSheet.ts';
import { writeImportWarningsSheet } from './importWarningsSheet.ts';
import { writeImportedValuesSheet } from './importedValuesSheet.ts';
import { writePeriodReconSheet } from './periodReconSheet.ts';
import { writeReconItemsSheet } from './reconItemsSheet.ts';
import { writeStatementSheet } from './statementSheet.ts';
import { writeSummarySheet } from './summarySheet.ts';

export interface WorkingPaperOptions {
  /** The export time: the workbook's created and modified time and the Summary's "Generated". */
  now?: Date;
}

export function buildWorkingPaper(client: VatClient, options: WorkingPaperOptions = {}): ExcelJS.Workbook {
  const now = options.now ?? new Date();
  const workbook = new ExcelJS.Workbook();
  workbook.creator = 'Tolvar Vatdesk';
  workbook.company = 'Tolvar';
  workbook.subject = 'VAT201 reconciliation working paper';
  workbook.created = now;
  workbook.modified = now;
  workbook.calcProperties = { fullCalcOnLoad: true };

  const periods = Array.isArray(client.periods) ? client.periods : [];
  const sound = { ...client, periods };
  writeSummarySheet(workbook, sound, summariseVatYear(periods, client.vatNumber), now);
  writePeriodReconSheet(workbook, sound);
  writeBooksSheet(workbook, sound);
  writeReconItemsSheet(workbook, sound);
  writeImportedValuesSheet(workbook, sound);
  writeImportWarningsSheet(workbook, sound);
  writeAuditTrailSheet(workbook, sound);
  writeAnnualSheet(workbook, sound);
  writeStatementSheet(workbook, sound);
  return workbook;
}

/**
 * The `.xlsx` package's bytes; rejects when building or writing fails. The sheets' rows
 * are written in blocks (the library's own output, byte for byte): through the library's
 * XML stream a year of busy months spent most of its time joining small strings.
 */
export async function buildWorkingPaperBytes(client: VatClient, options: WorkingPaperOptions = {}): Promise<Uint8Array> {
  return writeWorkbook(buildWorkingPaper(client, options), {});
}
