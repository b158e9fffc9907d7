// What a commit writes: the asset built from an accepted new row, the tax-field
// patch of a tax update, and whether the leasehold attestation must be asked first.
import { changeTimestamp, type Asset, type ChangeEntry } from '../model/asset.ts';
import { LEASEHOLD_IMPROVEMENTS, TAX_TREATMENTS } from '../model/assetClasses.ts';
import { clampAccumulatedDepreciation, clampMessage, type ClampRecord } from './clampAccumulatedDepreciation.ts';
import { isConfirmedRemainingLifeDecision, isPausedMissingDateDecision, reviewedLeaseTermYears } from './decisionCodes.ts';
import { rawValue } from './importHeaders.ts';
import { parseMoney } from './parseMoney.ts';
import { completeTakeOnPair, readNewOrUsed } from './parseImportRow.ts';
import { LEGACY_FLAG_LABELS, type ParsedAsset, type StagedRow } from './stagedRow.ts';
import { isNoAllowanceText, recogniseTaxTreatment } from './taxTreatmentText.ts';

export { importedAssetCreatedReason } from '../store/changeEntries.ts';

export const LEGACY_IMPORT_CONFIRMATION =
  'You are importing a legacy register with unresolved issues. Tolvar will preserve the imported values, but some depreciation, tax, deferred tax, and PPE note calculations may be incomplete or require review. These issues will appear in Register Health.';

const S11E = TAX_TREATMENTS['1'];
const S11G = TAX_TREATMENTS['6'];
const S12C = TAX_TREATMENTS['7'];
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function clampedFields(row: StagedRow): { parsed: ParsedAsset; clamp?: ClampRecord } {
  let parsed = completeTakeOnPair(row.parsed);
  const kept = row.accumulatedDepreciationClamp;
  if (kept && parsed.cost === kept.adoptedValue && parsed.takeOnAccDepreciation === kept.adoptedValue && parsed.takeOnCarryingAmount === 0) {
    return { parsed, clamp: kept };
  }
  const result = clampAccumulatedDepreciation(parsed.cost, parsed.takeOnAccDepreciation);
  if (!result.clampRecord) return { parsed };
  parsed = completeTakeOnPair({ ...parsed, takeOnAccDepreciation: result.clampRecord.adoptedValue, takeOnCarryingAmount: 0 });
  return { parsed, clamp: result.clampRecord };
}

const OPTIONAL_FIELDS = [
  'availableForUseDate', 'residualValue', 'usefulLife', 'serial', 'location', 'supplier', 'taxTreatment', 's12cNewOrUnused',
  'taxPeriod', 'leaseContractNumber', 'leaseTermYears', 'takeOnDate', 'takeOnAccDepreciation', 'takeOnCarryingAmount',
  'takeOnAccTaxAllowances',
] as const;
const TRUE_ONLY_FIELDS = ['taxUnconfirmed', 'noAllowanceDeclared', 'taxDeferralExcluded', 'isLeased', 'customAssetClass'] as const;

export function buildImportedAsset(row: StagedRow, now: Date = new Date()): Partial<Asset> {
  const { parsed, clamp } = clampedFields(row);
  const stamp = changeTimestamp(now);
  const asset: Record<string, unknown> = {};
  if (parsed.code) asset.code = parsed.code;
  Object.assign(asset, {
    name: parsed.name,
    assetClass: parsed.assetClass,
    purchaseDate: parsed.purchaseDate ?? '',
    cost: parsed.cost,
    origin: row.userEdited ? 'resolved' : 'imported',
    isImported: true,
  });
  for (const field of OPTIONAL_FIELDS) if (parsed[field] !== undefined && parsed[field] !== null) asset[field] = parsed[field];
  for (const field of TRUE_ONLY_FIELDS) if (parsed[field] === true) asset[field] = true;
  if (parsed.wipNotInUse) Object.assign(asset, { status: 'WIP', wipNotInUse: true });
  if (parsed.depreciationCompleteAtTakeOn) asset.depreciationCompleteAtTakeOn = true;
  if (isNumber(parsed.takeOnAccDepreciation) || isNumber(parsed.takeOnCarryingAmount)) asset.takeOnSource = 'imported_opening_balance';

  const history: ChangeEntry[] = [];
  const entry = (field: string, oldValue: unknown, newValue: unknown, reason: string) =>
    history.push({ timestamp: stamp, field, oldValue, newValue, reason });
  for (const flag of row.legacyFlags) {
    entry('legacy_import_flag', null, flag, `[Event: LegacyImportFlag][Issue: ${LEGACY_FLAG_LABELS[flag]}][Mode: Legacy Take-on Import] Imported with an unresolved issue — visible in Register Health until resolved.`);
  }
  if (clamp) {
    entry('takeOnAccDepreciation', clamp.sourceValue, clamp.adoptedValue, `[Event: ImportAdjustment][Decision: Accumulated depreciation clamp] ${clampMessage(clamp)}`);
  }
  if (parsed.depreciationCompleteAtTakeOn) {
    entry('depreciationCompleteAtTakeOn', null, true, '[Event: ImportDeclaration][Decision: Depreciation complete at take-on] Source value TRUE was adopted as an explicit take-on fact; future book depreciation remains nil until the declaration is reversed.');
  }
  const decision = parsed.smartCleanerDecision;
  if (isPausedMissingDateDecision(decision)) {
    Object.assign(asset, { depreciationPaused: true, depreciationPauseReason: 'missing_purchase_date', smartCleanerDecision: decision, smartCleanerDecisionDate: stamp });
    entry('smart_cleaner_decision', null, decision, '[Event: SmartCleanerDecision][Decision: Included without purchase dates — depreciation paused and Register Health flagged] No date was invented; future book depreciation is paused until corrected.');
  } else if (isConfirmedRemainingLifeDecision(decision)) {
    Object.assign(asset, { remainingUsefulLifeConfirmedAtTakeOn: true, smartCleanerDecision: decision, smartCleanerDecisionDate: stamp });
    entry('smart_cleaner_decision', null, decision, '[Event: SmartCleanerDecision][Decision: Used confirmed remaining useful life prospectively from the take-on date] Useful life is applied prospectively from take-on; elapsed historical life was not reconstructed.');
  } else {
    const years = reviewedLeaseTermYears(decision);
    if (years !== null && years === parsed.leaseTermYears) {
      Object.assign(asset, { smartCleanerDecision: decision, smartCleanerDecisionDate: stamp });
      entry('smart_cleaner_decision', null, decision, `[Event: SmartCleanerDecision][Decision: Reviewed lease term] Accountant recorded a reviewed lease term of ${years} years; it was not inferred from useful life.`);
    }
  }
  if (history.length) asset.changeHistory = history;
  return asset as Partial<Asset>;
}

type Patch = Record<string, unknown>;

function treatmentPatch(noAllowance: boolean, treatment: string | null | undefined): Patch {
  if (noAllowance) return { noAllowanceDeclared: true, taxUnconfirmed: undefined, taxTreatment: undefined, taxPeriod: undefined, s12cNewOrUnused: undefined };
  if (treatment) {
    const patch: Patch = { taxTreatment: treatment, taxUnconfirmed: undefined, noAllowanceDeclared: undefined };
    if (treatment !== S12C) patch.s12cNewOrUnused = undefined;
    return patch;
  }
  return { taxTreatment: null, noAllowanceDeclared: undefined };
}

/** The tax fields a tax-update row changes; an absent value removes the field. */
export function taxUpdatePatch(row: StagedRow): Patch {
  if (!row.isUpdate && !row.existingCode) return {};
  const parsed = row.parsed;
  if (row.userEdited) {
    const patch = treatmentPatch(parsed.noAllowanceDeclared === true, parsed.taxTreatment);
    if (!parsed.noAllowanceDeclared && parsed.taxTreatment && isNumber(parsed.taxPeriod)) patch.taxPeriod = parsed.taxPeriod;
    if (parsed.takeOnAccTaxAllowances !== undefined) patch.takeOnAccTaxAllowances = parsed.takeOnAccTaxAllowances;
    if (parsed.takeOnDate !== undefined) patch.takeOnDate = parsed.takeOnDate;
    if (patch.taxTreatment === S12C) patch.s12cNewOrUnused = parsed.s12cNewOrUnused;
    patch.taxUnconfirmed = parsed.taxUnconfirmed ? true : undefined;
    return patch;
  }
  let patch: Patch = {};
  const rawTreatment = rawValue(row.raw, 'taxTreatment');
  if (rawTreatment !== '') patch = treatmentPatch(isNoAllowanceText(rawTreatment), recogniseTaxTreatment(rawTreatment));
  const treatment = 'taxTreatment' in patch ? patch.taxTreatment : parsed.taxTreatment;
  const allowance = parseMoney(rawValue(row.raw, 'takeOnAccTaxAllowances'));
  if (allowance !== null) patch.takeOnAccTaxAllowances = allowance;
  const newOrUsed = readNewOrUsed(rawValue(row.raw, 's12cNewOrUnused'));
  if (newOrUsed !== undefined && treatment === S12C) patch.s12cNewOrUnused = newOrUsed;
  const period = parseMoney(rawValue(row.raw, 'taxPeriod'));
  if (period !== null && period > 0 && treatment === S11E) patch.taxPeriod = Math.floor(period + 0.5);
  return patch;
}

export function needsLeaseholdAttestation(
  newRows: readonly StagedRow[],
  updateRows: readonly StagedRow[],
  assets: readonly Asset[],
): boolean {
  if (newRows.some((row) => row.parsed.assetClass === LEASEHOLD_IMPROVEMENTS && row.parsed.taxTreatment === S11G)) return true;
  return updateRows.some((row) => {
    if (row.parsed.taxTreatment !== S11G) return false;
    const existing = assets.find((asset) => asset.code.toLowerCase() === String(row.existingCode ?? '').toLowerCase());
    return row.parsed.assetClass === LEASEHOLD_IMPROVEMENTS || existing?.assetClass === LEASEHOLD_IMPROVEMENTS;
  });
}
