// The full register as a four-sheet workbook: settings, assets, the register's audit
// log and every asset's change history.
import * as XLSX from 'xlsx';
import { originOf, TAX_STATUS_LABELS, taxStatusOf, type Asset } from '../model/asset.ts';
import type { AssetRegister } from '../model/register.ts';
import { writeWorkbookBytes } from './workbookBytes.ts';

export const ASSET_EXPORT_KEYS = [
  'code', 'name', 'location', 'supplier', 'assetClass', 'purchaseDate', 'availableForUseDate', 'cost',
  'residualValue', 'usefulLife', 'serial', 'taxTreatment', 'taxPeriod', 'takeOnDate', 'leaseTermYears',
  'takeOnAccDepreciation', 'depreciationCompleteAtTakeOn', 'takeOnCarryingAmount', 'takeOnSource',
  'takeOnAccTaxAllowances', 'disposed', 'disposalDate', 'proceeds', 'profitLoss', 'isImported', 'origin',
  'isLeased', 'leaseContractNumber', 'wipNotInUse', 'status', 'taxUnconfirmed', 's12cNewOrUnused',
  'noAllowanceDeclared', 'taxDeferralExcluded', 'taxCost', 'taxState',
] as const;

const FALSE_WHEN_ABSENT = new Set(['disposed', 'isImported', 'isLeased', 'wipNotInUse', 'taxUnconfirmed', 'noAllowanceDeclared', 'taxDeferralExcluded']);

/** An audit value as a cell: empty for none, JSON for an object or list, else its text. */
export function auditCellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

/** One asset as its row of the Assets sheet; null stands for an empty cell. */
export function assetExportRow(asset: Asset): Record<string, unknown> {
  const stored = asset as unknown as Record<string, unknown>;
  const row: Record<string, unknown> = {};
  for (const key of ASSET_EXPORT_KEYS) {
    const value = stored[key];
    if (FALSE_WHEN_ABSENT.has(key)) row[key] = value ?? false;
    else row[key] = value ?? null;
  }
  row.depreciationCompleteAtTakeOn = asset.depreciationCompleteAtTakeOn === true ? true : null;
  row.origin = originOf(asset);
  row.status = asset.status ?? (asset.wipNotInUse ? 'WIP' : 'Active');
  row.taxState = TAX_STATUS_LABELS[taxStatusOf(asset)];
  return row;
}

function noteSheet(note: string): XLSX.WorkSheet {
  return XLSX.utils.json_to_sheet([{ note }]);
}

export function buildRegisterWorkbook(register: AssetRegister, now: Date = new Date()): XLSX.WorkBook {
  const settings = register.registerSettings;
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(
    workbook,
    XLSX.utils.aoa_to_sheet([
      ['Field', 'Value'],
      ['Schema Version', register.schemaVersion],
      ['Company Name', settings.companyName],
      ['Responsible Person', settings.responsiblePerson],
      ['Financial Year End Month', settings.financialYearEnd ?? register.fyEndMonth ?? ''],
      ['Tax Rate (%)', register.taxRate ?? ''],
      ['Farming Entity', settings.isFarmingEntity],
      ['Depreciation Convention', settings.depreciationConvention],
      ['Default Depreciation Method', 'Straight-line'],
      ['Take-on Tax Deferral Elected On', settings.takeOnTaxDeferralElectedOn ?? ''],
      ['Export Timestamp', now.toISOString()],
    ]),
    'Register Settings',
  );
  XLSX.utils.book_append_sheet(
    workbook,
    register.assets.length === 0
      ? noteSheet('No assets')
      : XLSX.utils.json_to_sheet(register.assets.map(assetExportRow), { header: [...ASSET_EXPORT_KEYS] }),
    'Assets',
  );
  const registerLog = register.registerAuditLog ?? [];
  XLSX.utils.book_append_sheet(
    workbook,
    registerLog.length === 0
      ? noteSheet('No register audit entries')
      : XLSX.utils.json_to_sheet(
          registerLog.map((e) => ({
            timestamp: e.timestamp,
            field: e.field,
            oldValue: auditCellText(e.oldValue),
            newValue: auditCellText(e.newValue),
            reason: e.reason,
            category: e.category,
          })),
          { header: ['timestamp', 'field', 'oldValue', 'newValue', 'reason', 'category'] },
        ),
    'Register Audit Log',
  );
  const history = register.assets.flatMap((asset) =>
    (asset.changeHistory ?? []).map((e) => ({
      assetCode: asset.code,
      assetName: asset.name,
      timestamp: e.timestamp,
      field: e.field,
      oldValue: auditCellText(e.oldValue),
      newValue: auditCellText(e.newValue),
      reason: e.reason,
    })),
  );
  XLSX.utils.book_append_sheet(
    workbook,
    history.length === 0
      ? noteSheet('No asset history')
      : XLSX.utils.json_to_sheet(history, { header: ['assetCode', 'assetName', 'timestamp', 'field', 'oldValue', 'newValue', 'reason'] }),
    'Asset Audit Log',
  );
  return workbook;
}

export function registerWorkbookBytes(register: AssetRegister, now: Date = new Date()): Uint8Array {
  return writeWorkbookBytes(buildRegisterWorkbook(register, now));
}
