// One spreadsheet record to parsed asset fields. Nothing is set for a blank cell or
// a value that does not read; the checks report those.
import { isConfirmedRemainingLifeDecision, isPausedMissingDateDecision, reviewedLeaseTermYears } from './decisionCodes.ts';
import type { HeaderMap } from './importHeaders.ts';
import { matchAssetClass } from './matchAssetClass.ts';
import { parseImportDate } from './parseImportDate.ts';
import { parseMoney } from './parseMoney.ts';
import type { ParsedAsset } from './stagedRow.ts';
import { isNoAllowanceText, recogniseTaxTreatment } from './taxTreatmentText.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface ClassSource {
  sheetName?: string;
  customClass?: string;
}

const TRUE_FLAGS = new Set(['true', 'yes', 'y', '1', 'x', '✓', 'checked']);
const FALSE_FLAGS = new Set(['false', 'no', 'n', '0']);

export function readFlag(text: string): boolean | undefined {
  const lower = text.trim().toLowerCase();
  if (TRUE_FLAGS.has(lower)) return true;
  if (FALSE_FLAGS.has(lower)) return false;
  return undefined;
}

/** true new or unused, false used, undefined for anything else. */
export function readNewOrUsed(text: string): boolean | undefined {
  const lower = text.trim().toLowerCase();
  if (/^(?:new|unused|new\s*\/?\s*unused|new or unused|nuut|ongebruik)$/.test(lower)) return true;
  if (/^(?:used|second[\s-]*hand|tweedehands|gebruik)$/.test(lower)) return false;
  return undefined;
}

const wholeYears = (value: number) => Math.floor(value + 0.5);

export function singleClass(text: string): string | undefined {
  const match = matchAssetClass(text);
  return match?.kind === 'match' ? match.assetClass : undefined;
}

/** Cost less the present one of accumulated depreciation and carrying amount. */
export function completeTakeOnPair(parsed: ParsedAsset): ParsedAsset {
  if (typeof parsed.cost !== 'number') return parsed;
  const hasAcc = typeof parsed.takeOnAccDepreciation === 'number';
  const hasCarrying = typeof parsed.takeOnCarryingAmount === 'number';
  if (hasAcc && !hasCarrying) return { ...parsed, takeOnCarryingAmount: roundToCents(parsed.cost - parsed.takeOnAccDepreciation!) };
  if (hasCarrying && !hasAcc) return { ...parsed, takeOnAccDepreciation: roundToCents(parsed.cost - parsed.takeOnCarryingAmount!) };
  return parsed;
}

export function parseImportFields(
  record: Record<string, string>,
  headers: HeaderMap,
  source: ClassSource,
  honourDecisions: boolean,
): ParsedAsset {
  const parsed: ParsedAsset = {};
  const text = (field: string) => {
    const header = headers.get(field);
    return header === undefined ? '' : String(record[header] ?? '').trim();
  };
  const setText = (field: string) => {
    const value = text(field);
    if (value !== '') parsed[field] = value;
  };
  if (text('code')) parsed.code = text('code').toUpperCase();
  ['name', 'location', 'supplier', 'serial', 'leaseContractNumber'].forEach(setText);

  // A custom class the workbook confirmed for this sheet is the user's explicit decision,
  // so it holds even when the tab's name also reads as a standard class ("Vehicles").
  const sheetClass = source.sheetName && !source.customClass ? singleClass(source.sheetName) : undefined;
  if (source.customClass) {
    parsed.assetClass = source.customClass;
    parsed.customAssetClass = true;
  } else if (sheetClass) parsed.assetClass = sheetClass;
  else if (text('assetClass')) {
    const fromColumn = singleClass(text('assetClass'));
    if (fromColumn) parsed.assetClass = fromColumn;
  }

  for (const field of ['purchaseDate', 'availableForUseDate', 'takeOnDate']) {
    const reading = parseImportDate(text(field));
    if (reading.ok) parsed[field] = reading.iso;
  }
  for (const field of ['cost', 'residualValue', 'takeOnAccDepreciation', 'takeOnCarryingAmount', 'takeOnAccTaxAllowances']) {
    const value = parseMoney(text(field));
    if (value !== null) parsed[field] = value;
  }
  const life = parseMoney(text('usefulLife'));
  if (life !== null && life >= 1) parsed.usefulLife = wholeYears(life);
  for (const field of ['taxPeriod', 'leaseTermYears']) {
    const value = parseMoney(text(field));
    if (value !== null && value > 0) parsed[field] = wholeYears(value);
  }
  const newOrUsed = readNewOrUsed(text('s12cNewOrUnused'));
  if (newOrUsed !== undefined) parsed.s12cNewOrUnused = newOrUsed;

  const treatment = text('taxTreatment');
  if (treatment !== '') {
    if (isNoAllowanceText(treatment)) parsed.noAllowanceDeclared = true;
    else parsed.taxTreatment = recogniseTaxTreatment(treatment);
  }

  const decision = text('smartCleanerDecision');
  if (decision !== '') {
    if (honourDecisions && isPausedMissingDateDecision(decision)) {
      Object.assign(parsed, { smartCleanerDecision: decision, depreciationPaused: true, depreciationPauseReason: 'missing_purchase_date' });
    } else if (honourDecisions && isConfirmedRemainingLifeDecision(decision)) {
      Object.assign(parsed, { smartCleanerDecision: decision, remainingUsefulLifeConfirmedAtTakeOn: true });
    } else {
      const years = reviewedLeaseTermYears(decision);
      if (years !== null && years === parsed.leaseTermYears) parsed.smartCleanerDecision = decision.trim();
    }
  }
  if (text('depreciationCompleteAtTakeOn').toUpperCase() === 'TRUE') parsed.depreciationCompleteAtTakeOn = true;
  for (const field of ['wipNotInUse', 'taxUnconfirmed', 'isLeased']) {
    const flag = readFlag(text(field));
    if (flag !== undefined) parsed[field] = flag;
  }
  if (parsed.wipNotInUse !== undefined) parsed.status = parsed.wipNotInUse ? 'WIP' : 'Active';
  if (parsed.isLeased === undefined) parsed.isLeased = false;
  return completeTakeOnPair(parsed);
}
