// Sheet 7, "Audit Trail": sources, overrides, books adjustments and reconciling items
// as events, period by period and grouped by kind (not sorted by time).
import type ExcelJS from 'exceljs';
import { textOf, textsOf } from '../engine/amounts.ts';
import type { VatClient } from '../store/records.ts';
import type { StoredMember } from '@tolvar/web/storedJson.ts';
import { amountCell, textOrEmpty, timeCell, yesNo } from './cells.ts';
import { FORMATS, addTableSheet, applyTableStyle, formatColumn } from './styles.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Event', width: 22 },
  { header: 'Timestamp', width: 22 },
  { header: 'Active', width: 10 },
  { header: 'Source / event ID', width: 38 },
  { header: 'Source file', width: 30 },
  { header: 'Source VAT number', width: 18 },
  { header: 'Source period', width: 14 },
  { header: 'Parser confidence', width: 16 },
  { header: 'Accepted mismatch', width: 22 },
  { header: 'Replacement reason', width: 42 },
  { header: 'Field / component', width: 34 },
  { header: 'Original', width: 18 },
  { header: 'Current / amount', width: 18 },
  { header: 'Reason', width: 48 },
  { header: 'User / action', width: 20 },
];

type Event = Partial<Record<(typeof COLUMNS)[number]['header'], ExcelJS.CellValue>>;

const actor = (value: StoredMember) => textOf(value) || 'Local user';
const originalCell = (value: StoredMember) => (typeof value === 'string' ? textOrEmpty(value) : amountCell(value));

export function writeAuditTrailSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'Audit Trail', COLUMNS);
  const add = (event: Event) => sheet.addRow(COLUMNS.map((column) => event[column.header] ?? null));
  for (const period of client.periods) {
    const code = textOrEmpty(period.periodCode);
    const sources = period.vat201Sources;
    for (const source of sources) {
      const warnings = textsOf(source?.parserWarnings);
      add({
        Period: code,
        Event: source?.active === true ? 'VAT201 source imported' : 'VAT201 source superseded',
        Timestamp: timeCell(source?.importedAt),
        Active: yesNo(source?.active),
        'Source / event ID': textOrEmpty(source?.id),
        'Source file': textOrEmpty(source?.sourceFileName),
        'Source VAT number': textOrEmpty(source?.sourceVatNumber),
        'Source period': textOrEmpty(source?.sourcePeriod),
        'Parser confidence': textOrEmpty(source?.parserConfidence),
        'Accepted mismatch': source?.acceptedVatNumberMismatch === true || source?.acceptedPeriodMismatch === true ? 'Yes' : 'No',
        'Replacement reason': textOrEmpty(source?.replacementReason),
        Reason: warnings.length === 0 ? null : warnings.join('; '),
        'User / action': actor(source?.actionBy),
      });
    }
    for (const override of period.vat201ManualOverrides) {
      const source = sources.find((s) => override?.sourceId && s?.id === override.sourceId);
      add({
        Period: code,
        Event: 'Manual VAT201 override',
        Timestamp: timeCell(override?.changedAt),
        'Source / event ID': textOrEmpty(override?.id),
        'Source file': textOrEmpty(source?.sourceFileName),
        'Field / component': textOrEmpty(override?.field),
        Original: originalCell(override?.originalValue),
        'Current / amount': amountCell(override?.currentValue),
        Reason: textOrEmpty(override?.reason),
        'User / action': actor(override?.actionBy),
      });
    }
    for (const adjustment of period.books?.adjustments) {
      add({
        Period: code,
        Event: 'Books VAT adjustment',
        Timestamp: timeCell(adjustment?.createdAt),
        'Source / event ID': textOrEmpty(adjustment?.id),
        'Field / component': `${textOf(adjustment?.component)} / ${textOf(adjustment?.classification)}`,
        'Current / amount': amountCell(adjustment?.amount),
        Reason: textOrEmpty(adjustment?.reason),
        'User / action': 'Local user',
      });
    }
    for (const item of period.reconItems) {
      const reason = [textOf(item?.description), textOf(item?.notes)].filter((text) => text !== '').join(' — ');
      add({
        Period: code,
        Event: item?.resolved === true ? 'Reconciling item accepted' : 'Reconciling item recorded',
        Timestamp: timeCell(item?.createdAt),
        Active: yesNo(item?.resolved),
        'Source / event ID': textOrEmpty(item?.id),
        'Source file': textOrEmpty(item?.sourceReference),
        'Field / component': `${textOf(item?.area)} / ${textOf(item?.type)}`,
        'Current / amount': amountCell(item?.amount),
        Reason: textOrEmpty(reason),
        'User / action': actor(item?.actionBy),
      });
    }
  }
  if (sheet.rowCount === 1) add({ Event: 'No source or override events' });
  formatColumn(sheet, 3, FORMATS.dateTime);
  formatColumn(sheet, 13, FORMATS.amount);
  formatColumn(sheet, 14, FORMATS.amount);
  applyTableStyle(sheet, COLUMNS.length, [6, 10, 11, 12, 15, 16]);
}
