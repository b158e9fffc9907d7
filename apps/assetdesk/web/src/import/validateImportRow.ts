// The checks of one staged row against the accounting and tax rules of the register.
// Every problem is an error (blocks the row) or a warning (imports with a note).
import {
  allowedTaxTreatments, classDefinition, defaultWriteOffPeriod, depreciates, LEASEHOLD_IMPROVEMENTS, OTHER_PPE, TAX_TREATMENTS,
} from '../model/assetClasses.ts';
import { amountText } from '../model/money.ts';
import { fyEndDate } from '../engine/fiscalYear.ts';
import { taxStatusOf, type Asset } from '../model/asset.ts';
import { coveredByElection } from '../model/register.ts';
import { clampAccumulatedDepreciation, clampMessage, exceedsBy, CLAMP_TOLERANCE } from './clampAccumulatedDepreciation.ts';
import { isConfirmedRemainingLifeDecision, isPausedMissingDateDecision } from './decisionCodes.ts';
import { usefulLifeSeverity } from './depreciationTerms.ts';
import { rawValue } from './importHeaders.ts';
import { matchAssetClass } from './matchAssetClass.ts';
import { parseImportDate } from './parseImportDate.ts';
import { parseMoney } from './parseMoney.ts';
import { completeTakeOnPair, readNewOrUsed } from './parseImportRow.ts';
import type { FieldMessage, ImportMode, LegacyFlag, ParsedAsset, StagedRow, ValidationContext } from './stagedRow.ts';
import {
  isNoAllowanceText, isUnrecognisedTreatment, namesSection11f, SECTION_11F_WARNING, unrecognisedTreatmentMessage,
} from './taxTreatmentText.ts';
import { roundToCents } from '@tolvar/web/money.ts';

const S11E = TAX_TREATMENTS['1'];
const S12B_FARMING = TAX_TREATMENTS['2'];
const S12B_SOLAR = TAX_TREATMENTS['3'];
const S12C = TAX_TREATMENTS['7'];
const NORMS_WARNING = 'This value deviates from industry norms derived from SARS interpretations.';

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const R = (value: number) => `R${amountText(value)}`;

class Findings {
  errors: FieldMessage[] = [];
  warnings: string[] = [];
  fieldWarnings: FieldMessage[] = [];
  legacyFlags: LegacyFlag[] = [];
  error(field: string, message: string) {
    if (!this.errors.some((e) => e.field === field && e.message === message)) this.errors.push({ field, message });
  }
  warn(message: string) {
    if (!this.warnings.includes(message)) this.warnings.push(message);
  }
  fieldWarn(field: string, message: string) {
    this.fieldWarnings.push({ field, message });
  }
  flag(flag: LegacyFlag) {
    if (!this.legacyFlags.includes(flag)) this.legacyFlags.push(flag);
  }
}

const s11eNotOffered = (className: string) =>
  `Section 11(e) wear-and-tear does not apply to ${className}. Imported as entered — review this tax treatment before finalising.`;

const offers = (className: string, treatment: string) =>
  allowedTaxTreatments(className, true).some((option) => TAX_TREATMENTS[option.key] === treatment);

function treatmentChecks(row: StagedRow, parsed: ParsedAsset, f: Findings) {
  const rawTreatment = rawValue(row.raw, 'taxTreatment');
  if (rawTreatment !== '' && isUnrecognisedTreatment(rawTreatment)) f.error('taxTreatment', unrecognisedTreatmentMessage(rawTreatment));
  if (rawTreatment !== '' && namesSection11f(rawTreatment)) f.warn(SECTION_11F_WARNING);
  const noAllowance = isNoAllowanceText(rawTreatment) || parsed.noAllowanceDeclared === true;
  if (noAllowance && isNumber(parsed.takeOnAccTaxAllowances) && parsed.takeOnAccTaxAllowances !== 0) {
    f.error(
      'takeOnAccTaxAllowances',
      '"No allowance" cannot be combined with an accumulated tax allowance figure. Either the asset has no allowance (clear the allowance column) or it has one (enter the tax treatment that was claimed).',
    );
  }
}

function newOrUsedChecks(row: StagedRow, parsed: ParsedAsset, f: Findings, dropWhenIgnored: boolean): ParsedAsset {
  const raw = rawValue(row.raw, 's12cNewOrUnused');
  if (raw === '') return parsed;
  if (readNewOrUsed(raw) === undefined) {
    f.error(
      's12cNewOrUnused',
      `"${raw}" was not recognised as a Section 12C condition. Enter "new/unused" (nuut/ongebruik) or "used" (gebruik/tweedehands), or leave the cell blank to answer later — the asset then stays tax-unconfirmed.`,
    );
  } else if (parsed.taxTreatment !== S12C) {
    f.warn('A New-or-Used value was supplied but the tax treatment is not Section 12C — the value was ignored. Only Section 12C uses this column.');
    if (dropWhenIgnored) {
      const { s12cNewOrUnused: _ignored, ...rest } = parsed;
      return rest;
    }
  }
  return parsed;
}

function validateTaxUpdate(row: StagedRow): StagedRow {
  const f = new Findings();
  const parsed = row.parsed;
  treatmentChecks(row, parsed, f);
  const rawAllowance = rawValue(row.raw, 'takeOnAccTaxAllowances');
  if (rawAllowance !== '') {
    const value = parseMoney(rawAllowance);
    if (value === null) f.error('takeOnAccTaxAllowances', 'Accumulated tax allowances must be a valid number.');
    else if (value < 0) f.error('takeOnAccTaxAllowances', 'Accumulated tax allowances cannot be negative.');
  }
  const className = parsed.assetClass ?? '';
  if (parsed.taxTreatment === S12C && className && !offers(className, S12C)) {
    f.warn(`Section 12C is not normally available for ${className}. Imported as entered — review this tax treatment before finalising.`);
  }
  if (parsed.taxTreatment === S11E && className && classDefinition(className) && !offers(className, S11E)) f.warn(s11eNotOffered(className));
  newOrUsedChecks(row, parsed, f, false);
  const rawPeriod = rawValue(row.raw, 'taxPeriod');
  if (rawPeriod !== '') {
    if (parsed.taxTreatment === S11E) {
      const period = parseMoney(rawPeriod);
      if (period === null || period <= 0) f.error('taxPeriod', 'Tax period must be a positive number of years.');
    } else {
      f.warn('A Tax Period value was supplied but the tax treatment is not Section 11(e) — the value was ignored. Only Section 11(e) wear-and-tear uses an electable write-off period.');
    }
  }
  if (parsed.taxTreatment === S12B_FARMING && className && !offers(className, S12B_FARMING)) {
    f.warn(`Section 12B farming is not normally available for ${className}. Imported as entered — review this tax treatment before finalising.`);
  }
  if (rawValue(row.raw, 'taxTreatment') === '' && rawAllowance === '' && rawPeriod === '' && !row.userEdited) {
    f.warn('No tax fields provided in this row — existing asset tax data will be unchanged.');
  }
  return { ...row, ...f, fieldWarnings: [], status: f.errors.length ? 'error' : 'tax_update' };
}

/** Fully depreciated at take-on, with a tolerance of the larger of R1 and 0.5 % of cost. */
export function isFullyDepreciated(parsed: ParsedAsset): boolean {
  const cost = parsed.cost;
  const t = Math.max(1, 0.005 * Math.abs(cost ?? 0));
  const residual = parsed.residualValue ?? 0;
  const near = (value: number, target: number) => Math.abs(value - target) <= t;
  if (isNumber(cost) && cost > 0 && isNumber(parsed.takeOnAccDepreciation) && near(parsed.takeOnAccDepreciation, cost)) return true;
  if (isNumber(parsed.takeOnCarryingAmount)) return near(parsed.takeOnCarryingAmount, 0) || near(parsed.takeOnCarryingAmount, residual);
  if (isNumber(cost) && isNumber(parsed.takeOnAccDepreciation)) {
    const nbv = cost - parsed.takeOnAccDepreciation;
    return near(nbv, 0) || near(nbv, residual);
  }
  return false;
}

export function isFirstDayOfFinancialYear(date: string, fyEndMonth: number): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!match) return false;
  return Number(match[3]) === 1 && Number(match[2]) === (fyEndMonth % 12) + 1;
}

export const FIRST_DAY_WARNING =
  "This take-on date is the first day of a financial year. Tolvar accrues from the month after the take-on month, so year one will carry 11 of 12 months' depreciation and wear-and-tear. If a full first year is intended, date the take-on as the last day of the old financial year.";

function dateChecks(row: StagedRow, parsed: ParsedAsset, mode: ImportMode, f: Findings) {
  if (!parsed.purchaseDate || !/^\d{4}-\d{2}-\d{2}$/.test(parsed.purchaseDate)) {
    const raw = rawValue(row.raw, 'purchaseDate');
    if (raw === '') {
      if (parsed.depreciationCompleteAtTakeOn) {
        // Nothing remains to depreciate; the date is not needed.
      } else if (isFullyDepreciated(parsed)) {
        f.warn('Purchase date is blank on a fully depreciated take-on asset. Accepted because no future depreciation remains — add a date later if needed.');
      } else if (isPausedMissingDateDecision(parsed.smartCleanerDecision)) {
        f.warn('Purchase date is missing under an explicit Zizuv Ivezuda decision. Future book depreciation is paused and Register Health remains red until corrected.');
        f.flag('missing-purchase-date');
      } else if (isConfirmedRemainingLifeDecision(parsed.smartCleanerDecision) && (parsed.usefulLife ?? 0) > 0) {
        f.warn('Purchase date is missing. The confirmed remaining useful life will be applied prospectively from take-on and Register Health remains amber.');
        f.flag('missing-purchase-date');
      } else if (mode === 'legacy') {
        f.warn('Assets without purchase dates can be preserved as legacy imported assets, but depreciation and tax calculations may be incomplete until purchase dates are captured. Tolvar recommends adding purchase dates where available.');
        f.flag('missing-purchase-date');
      } else {
        f.error('purchaseDate', 'Purchase date is required.');
      }
    } else {
      const reading = parseImportDate(raw);
      if (!reading.ok && reading.reason === 'ambiguous') {
        f.error('purchaseDate', `Ambiguous date "${raw}" — could be DD/MM or MM/DD; use YYYY-MM-DD.`);
      } else if (mode === 'legacy') {
        f.warn(`Source purchase date "${raw}" could not be interpreted. Tolvar did not guess the date. The asset was imported as a legacy asset without a purchase date and must be reviewed.`);
        f.flag('unreadable-purchase-date');
      } else {
        f.error('purchaseDate', `Could not parse purchase date "${raw}". Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.`);
      }
    }
  }
  let takeOnDateError = false;
  for (const [field, label] of [['availableForUseDate', 'available for use date'], ['takeOnDate', 'take-on date']] as const) {
    const value = parsed[field];
    if (value) {
      const reading = parseImportDate(value);
      if (!reading.ok || reading.iso !== value) {
        f.error(field, `Could not parse ${label} "${value}". Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.`);
        if (field === 'takeOnDate') takeOnDateError = true;
      }
      continue;
    }
    const raw = rawValue(row.raw, field);
    if (raw === '') continue;
    const reading = parseImportDate(raw);
    if (!reading.ok && reading.reason === 'ambiguous') f.error(field, `Ambiguous date "${raw}" — could be DD/MM or MM/DD; use YYYY-MM-DD.`);
    else f.error(field, `Could not parse ${label} "${raw}". Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.`);
    f.warn(`Could not parse ${label} "${raw}". Asset imported without this date.`);
    if (field === 'takeOnDate') takeOnDateError = true;
  }
  const hasBalance =
    isNumber(parsed.takeOnAccDepreciation) || isNumber(parsed.takeOnCarryingAmount) ||
    rawValue(row.raw, 'takeOnAccDepreciation') !== '' || rawValue(row.raw, 'takeOnCarryingAmount') !== '';
  if (hasBalance && !parsed.takeOnDate && !takeOnDateError) {
    f.error('takeOnDate', 'Take-on date is required when accumulated depreciation or carrying amount at take-on is provided. Enter the date these opening balances apply to (YYYY-MM-DD).');
  }
  if (parsed.takeOnDate && !hasBalance && !isNumber(parsed.takeOnAccTaxAllowances) && (!parsed.purchaseDate || parsed.purchaseDate < parsed.takeOnDate)) {
    f.warn('Take-on balances missing — depreciation will be reconstructed from purchase date. If the source register carries accumulated depreciation or a carrying amount, check that its column was recognised (see the ignored-columns notice).');
  }
}

function contextChecks(row: StagedRow, parsed: ParsedAsset, context: ValidationContext | null | undefined, f: Findings) {
  if (!context) return;
  if (parsed.takeOnDate && isFirstDayOfFinancialYear(parsed.takeOnDate, context.fyEndMonth)) f.warn(FIRST_DAY_WARNING);
  if (!parsed.purchaseDate) return;
  const end = fyEndDate(context.currentReportingYear, context.fyEndMonth);
  const hasTakeOnFigure = [parsed.takeOnAccDepreciation, parsed.takeOnCarryingAmount, parsed.takeOnAccTaxAllowances].some(isNumber);
  if (
    parsed.purchaseDate > end ||
    (parsed.takeOnDate !== undefined && parsed.takeOnDate > end) ||
    (hasTakeOnFigure && parsed.takeOnDate !== undefined && parsed.purchaseDate > parsed.takeOnDate)
  ) {
    f.error('purchaseDate', `Row ${row.rowNumber}: Date sequence invalid.`);
  }
}

const MONTH_WORDS = ['month', 'months', 'mth', 'mths', 'mo', 'mos'];
const YEAR_WORDS = ['year', 'years', 'yr', 'yrs'];

function usefulLifeChecks(row: StagedRow, parsed: ParsedAsset, f: Findings, lifeHeader: string) {
  const className = parsed.assetClass!;
  const rawLife = rawValue(row.raw, 'usefulLife');
  const lifeValue = parseMoney(rawLife.replace(/%/g, ''));
  if (lifeValue !== null && lifeValue === 0) {
    f.error('usefulLife', `Row ${row.rowNumber}: Useful life is 0. 0 usually means fully depreciated — supply the original useful life and accumulated depreciation instead.`);
    return;
  }
  if (lifeValue !== null && lifeValue < 0) {
    f.error('usefulLife', `Row ${row.rowNumber}: Useful life cannot be negative.`);
    return;
  }
  if (rawLife.includes('%')) {
    f.error('usefulLife', 'Useful life looks like a depreciation rate (contains %), not a number of years.');
    return;
  }
  if (lifeValue !== null && lifeValue > 0 && lifeValue < 1) {
    f.error('usefulLife', 'Useful life looks like a depreciation rate (a value between 0 and 1), not a number of years.');
    return;
  }
  const life = parsed.usefulLife;
  if (!isNumber(life)) {
    if (parsed.depreciationCompleteAtTakeOn || isFullyDepreciated(parsed)) return;
    const takeOnBalance = isNumber(parsed.takeOnAccDepreciation) || isNumber(parsed.takeOnCarryingAmount);
    if (takeOnBalance) {
      f.error('usefulLife', 'Useful life is required for a take-on asset that still has a depreciable balance. Fully depreciated take-on assets may leave useful life blank.');
    } else {
      f.warn('Useful life not provided. Depreciation cannot be calculated until a useful life is set.');
    }
    return;
  }
  const headerWords = lifeHeader.toLowerCase().replace(/[\s_-]+/g, ' ').split(/[^a-z0-9]+/);
  const inMonths = headerWords.some((word) => MONTH_WORDS.includes(word));
  const inYears = !inMonths && headerWords.some((word) => YEAR_WORDS.includes(word));
  if (inMonths) {
    f.error('usefulLife', 'Useful life is stated in months, but normal import does not safely convert month-based terms. Please clean this register with the Asset Register Cleaner before importing, or confirm the depreciation term manually.');
    return;
  }
  if (!inYears && ([12, 24, 36, 48, 60].includes(life) || (life > 60 && life % 12 === 0))) {
    f.error('usefulLife', 'Tolvar detected a useful life value that may be months or years. Please clean this register with the Asset Register Cleaner before importing, or confirm the depreciation term manually. Tolvar did not guess the unit.');
    return;
  }
  if (parsed.customAssetClass) return;
  const definition = classDefinition(className);
  if (!definition) {
    f.error('assetClass', `Unknown asset class: ${className}`);
    return;
  }
  if (definition.lifeMin !== null && definition.lifeMax !== null && (life < definition.lifeMin || life > definition.lifeMax)) {
    f.fieldWarn('usefulLife', NORMS_WARNING);
  }
  const multipleOf12 = life > 20 && life % 12 === 0;
  if (life > 50 || (multipleOf12 && usefulLifeSeverity(className, life) !== 'ok')) {
    const months = multipleOf12 ? ` It is also a multiple of 12 — if the source column held months, ${life} months is ${life / 12} years.` : '';
    const message = `Useful life of ${life} years is unusually long for ${className}.${months} Confirm the unit and value before relying on depreciation.`;
    f.warn(message);
    f.fieldWarn('usefulLife', message);
  }
}

function residualChecks(parsed: ParsedAsset, mode: ImportMode, f: Findings) {
  const className = parsed.assetClass!;
  const residual = parsed.residualValue;
  const cost = parsed.cost;
  if (className === OTHER_PPE && !isNumber(residual)) {
    f.error('residualValue', 'Other PPE requires a confirmed residual value (enter 0 if none).');
    return;
  }
  if (isNumber(residual) && residual < 0) {
    f.error('residualValue', 'Residual value cannot be negative.');
    return;
  }
  if (isNumber(cost) && cost > 0) {
    if (mode === 'legacy' && residual === cost) f.flag('residual-equals-cost');
    else if (isNumber(residual) && residual >= cost) f.error('residualValue', `Residual value (${R(residual)}) cannot equal or exceed cost (${R(cost)}).`);
    else if (!parsed.customAssetClass) {
      const definition = classDefinition(className);
      if (!definition) f.error('assetClass', `Unknown asset class: ${className}`);
      else if (definition.residualRequired && (residual ?? 0) <= 0) f.fieldWarn('residualValue', NORMS_WARNING);
    }
  }
}

function balanceChecks(parsed: ParsedAsset, f: Findings) {
  const cost = parsed.cost;
  const residual = parsed.residualValue ?? 0;
  const acc = parsed.takeOnAccDepreciation;
  if (isNumber(acc)) {
    if (acc < 0) f.error('takeOnAccDepreciation', 'Accumulated depreciation cannot be negative.');
    else if (isNumber(cost) && cost > 0 && exceedsBy(acc, cost, CLAMP_TOLERANCE)) {
      f.error('takeOnAccDepreciation', `Accumulated depreciation (${R(acc)}) exceeds original cost (${R(cost)}).`);
    } else {
      const nbv = (cost ?? 0) - acc;
      const withinClamp = isNumber(cost) && cost > 0 && !exceedsBy(acc, cost, CLAMP_TOLERANCE);
      if (nbv < 0 && !withinClamp) f.error('takeOnAccDepreciation', `Net Book Value is negative (${R(nbv)}). Accumulated depreciation exceeds cost.`);
      else if (residual > 0 && nbv < residual - CLAMP_TOLERANCE) {
        f.error('residualValue', `NBV at take-on (${R(nbv)}) cannot be below the residual value (${R(residual)}).`);
      }
    }
  }
  const carrying = parsed.takeOnCarryingAmount;
  if (isNumber(carrying)) {
    if (carrying < 0) f.error('takeOnCarryingAmount', 'Carrying amount / NBV cannot be negative.');
    else if (isNumber(cost) && cost > 0 && carrying > cost) {
      f.error('takeOnCarryingAmount', `Carrying amount / NBV (${R(carrying)}) exceeds original cost (${R(cost)}).`);
    } else if (residual > 0 && carrying < residual - CLAMP_TOLERANCE) {
      f.error('residualValue', `Carrying amount at take-on (${R(carrying)}) cannot be below the residual value (${R(residual)}).`);
    }
  }
  if (isNumber(acc) && isNumber(carrying) && isNumber(cost) && cost > 0) {
    if (Math.abs(roundToCents(cost - acc) - roundToCents(carrying)) > CLAMP_TOLERANCE) {
      f.warn('Source carrying amount does not agree to cost less accumulated depreciation. Review before import.');
    }
  }
  if (isNumber(acc) && parsed.purchaseDate && parsed.takeOnDate && parsed.takeOnDate > parsed.purchaseDate && isNumber(cost) && cost > 0) {
    const life = parsed.usefulLife ?? 0;
    const depreciable = cost - residual;
    if (life > 0 && depreciable > 0) {
      const days = Math.round((Date.parse(parsed.takeOnDate) - Date.parse(parsed.purchaseDate)) / 86400000);
      const expected = Math.min(depreciable, (depreciable / life) * (days / 365));
      const found = Math.min(Math.max(acc, 0), depreciable);
      if (Math.abs(expected - found) > Math.max(0.01 * life, depreciable / life, 0.01)) {
        f.warn('Imported opening balances do not appear to align with the selected useful life or depreciation rate. The app will preserve the imported cost, accumulated depreciation, and carrying amount as take-on balances. Review future depreciation terms before finalising.');
      }
    }
  }
  if (isNumber(parsed.takeOnAccTaxAllowances) && parsed.takeOnAccTaxAllowances < 0) {
    f.error('takeOnAccTaxAllowances', 'Accumulated tax allowances cannot be negative.');
  }
}

export function validateImportRow(
  row: StagedRow,
  context?: ValidationContext | null,
  mode: ImportMode = 'strict',
  allowedCustomClasses: ReadonlySet<string> = new Set(),
  lifeHeader = '',
): StagedRow {
  if (row.isUpdate || row.existingCode) return validateTaxUpdate(row);
  const f = new Findings();
  let parsed = completeTakeOnPair(row.parsed);
  if (parsed.customAssetClass && parsed.assetClass && !allowedCustomClasses.has(parsed.assetClass)) {
    const { customAssetClass: _dropped, ...rest } = parsed;
    parsed = rest;
  }
  const rawComplete = rawValue(row.raw, 'depreciationCompleteAtTakeOn');
  if (rawComplete !== '' && rawComplete.toUpperCase() !== 'TRUE') {
    f.error('depreciationCompleteAtTakeOn', 'Depreciation Complete at Take-on must be TRUE or blank.');
  }
  const rawAcc = rawValue(row.raw, 'takeOnAccDepreciation');
  if (rawAcc !== '' && parseMoney(rawAcc) === null) f.error('takeOnAccDepreciation', 'Accumulated depreciation at take-on must be a valid number.');
  const rawCarrying = rawValue(row.raw, 'takeOnCarryingAmount');
  if (rawCarrying !== '' && parseMoney(rawCarrying) === null) f.error('takeOnCarryingAmount', 'Carrying amount at take-on must be a valid number.');
  if (!parsed.name || String(parsed.name).trim() === '') f.error('name', 'Asset name is required.');
  if (!parsed.assetClass) {
    const rawClass = rawValue(row.raw, 'assetClass');
    const match = matchAssetClass(rawClass);
    f.error(
      'assetClass',
      match?.kind === 'ambiguous'
        ? `Asset category "${rawClass}" matches more than one class (${match.candidates.join(', ')}). Choose one in the editor — Tolvar does not guess.`
        : 'Asset category could not be recognised. Check the CSV value.',
    );
  }
  treatmentChecks(row, parsed, f);
  const className = parsed.assetClass ?? '';
  const known = className !== '' && !parsed.customAssetClass && classDefinition(className) !== undefined;
  if (known && parsed.taxTreatment === S12B_FARMING && !offers(className, S12B_FARMING)) {
    f.warn(`Section 12B farming is not normally available for ${className}. Imported as entered — review this tax treatment before finalising.`);
  }
  if (className === OTHER_PPE && !parsed.taxTreatment && !parsed.noAllowanceDeclared) {
    parsed = { ...parsed, taxUnconfirmed: true };
    f.warn('Other PPE has no automatic tax allowance. Select and document a supported tax treatment before relying on tax or deferred-tax reports.');
  }
  if (known && parsed.taxTreatment === S12B_SOLAR && !offers(className, S12B_SOLAR)) {
    f.warn(`Section 12B solar is not normally available for ${className}. Imported as entered — review this tax treatment before finalising.`);
  }
  if (known && parsed.taxTreatment === S12C && !offers(className, S12C)) {
    f.warn(`Section 12C is not normally available for ${className}. Imported as entered — review this tax treatment before finalising.`);
  }
  if (known && parsed.taxTreatment === S11E && !offers(className, S11E)) f.warn(s11eNotOffered(className));
  parsed = newOrUsedChecks(row, parsed, f, true);
  if (parsed.taxTreatment === S12C && parsed.s12cNewOrUnused === undefined) {
    f.warn('Section 12C recorded without the new-or-used election — the asset will import as tax-unconfirmed until it is answered (New or Used column, or the Edit form).');
  }
  if (parsed.taxTreatment === S11E && className && !((parsed.taxPeriod ?? 0) > 0)) {
    f.warn(`No S11(e) write-off period supplied — the ${defaultWriteOffPeriod(className)}-year default for ${className} will drive the allowance until the period is confirmed on the asset. Register Health lists it until then.`);
  }
  dateChecks(row, parsed, mode, f);
  contextChecks(row, parsed, context, f);
  const cost = parsed.cost;
  if (!isNumber(cost)) f.error('cost', 'Cost is required.');
  else if (cost < 0) {
    f.error(
      'cost',
      mode === 'legacy'
        ? "Negative amounts may represent disposals, write-offs, transfers, reclassifications, or corrections. Tolvar's calculation engine cannot yet preserve negative balances without distorting them, so this row stays blocked even in Legacy Take-on Import. Review it in Smart Import Cleaner later, or exclude it from this import."
        : 'Cost must be a positive number.',
    );
  } else if (cost === 0) f.error('cost', 'Cost must be a positive number.');
  if (className && depreciates(className)) {
    usefulLifeChecks(row, parsed, f, lifeHeader || lifeHeaderOf(row));
    if (parsed.takeOnDate && isNumber(cost) && parsed.purchaseDate && parsed.purchaseDate < parsed.takeOnDate && !isNumber(parsed.takeOnAccDepreciation) && !isNumber(parsed.takeOnCarryingAmount)) {
      const message = "Accumulated depreciation and carrying amount are both blank for this dated take-on asset purchased before the take-on date. Blank is treated as missing information, never as nil — Tolvar cannot confirm the opening balance. Review before relying on this asset's figures.";
      f.warn(message);
      f.fieldWarn('takeOnAccDepreciation', message);
    }
    residualChecks(parsed, mode, f);
  }
  balanceChecks(parsed, f);
  if (className === LEASEHOLD_IMPROVEMENTS) {
    const term = parsed.leaseTermYears;
    if (mode === 'legacy' && term === undefined) {
      f.warn('Lease term (years) is not provided for this Leasehold Improvements asset. Tolvar will preserve the imported values as legacy data, but book depreciation will use the useful life alone (without the lease-term cap) and the Section 11(g) tax allowance cannot be calculated until the lease term is set.');
      f.flag('missing-lease-term');
    } else if (!(Number.isInteger(term) && term! > 0)) {
      f.error('leaseTermYears', 'Lease term (years) is required for Leasehold Improvements and must be a positive whole number.');
    }
  }
  if (context?.takeOnTaxDeferralElectedOn && f.errors.length === 0) {
    const candidate = { ...parsed, code: parsed.code ?? '' } as unknown as Asset;
    if (coveredByElection(candidate) && taxStatusOf(candidate) === 'unconfirmed') {
      parsed = { ...parsed, taxDeferralExcluded: true };
      f.warn('Excluded from deferred tax under the take-on deferral election already recorded on this register. Supply a tax treatment on the asset to bring it back into scope.');
    }
  }
  const status = f.errors.length ? 'error' : f.legacyFlags.length ? 'review' : 'valid';
  return { ...row, parsed, ...f, status };
}

/** The header of the row's useful-life column, for judging its unit. */
function lifeHeaderOf(row: StagedRow): string {
  const found = Object.keys(row.raw).find((header) => rawValue({ [header]: 'x' }, 'usefulLife') === 'x');
  return found ?? '';
}

/** Applies the clamp to a new row, keeps a clamp already recorded, then validates. */
export function validateWithClamp(
  row: StagedRow,
  context: ValidationContext | null | undefined,
  mode: ImportMode,
  allowedCustomClasses: ReadonlySet<string> = new Set(),
): StagedRow {
  let current = row;
  if (!row.isUpdate && !row.existingCode) {
    const parsed = completeTakeOnPair(row.parsed);
    const kept = row.accumulatedDepreciationClamp;
    const result = clampAccumulatedDepreciation(parsed.cost, parsed.takeOnAccDepreciation);
    if (result.clampRecord) {
      current = {
        ...row,
        parsed: { ...parsed, takeOnAccDepreciation: result.clampRecord.adoptedValue, takeOnCarryingAmount: 0 },
        accumulatedDepreciationClamp: result.clampRecord,
      };
    } else if (
      kept && parsed.cost === kept.adoptedValue && parsed.takeOnAccDepreciation === kept.adoptedValue && parsed.takeOnCarryingAmount === 0
    ) {
      current = { ...row, parsed };
    } else {
      const { accumulatedDepreciationClamp: _dropped, ...rest } = row;
      current = { ...rest, parsed };
    }
  }
  const validated = validateImportRow(current, context, mode, allowedCustomClasses);
  const clamp = validated.accumulatedDepreciationClamp;
  if (clamp && !validated.warnings.includes(clampMessage(clamp))) validated.warnings.push(clampMessage(clamp));
  return validated;
}

/** Clears a row's findings and validates it again, the clamp included. */
export function revalidateRow(
  row: StagedRow,
  context?: ValidationContext | null,
  mode: ImportMode = 'strict',
  allowedCustomClasses: ReadonlySet<string> = new Set(),
): StagedRow {
  const cleared: StagedRow = {
    ...row,
    status: row.isUpdate || row.existingCode ? 'tax_update' : 'valid',
    errors: [],
    warnings: [],
    fieldWarnings: [],
    legacyFlags: [],
  };
  return validateWithClamp(cleared, context, mode, allowedCustomClasses);
}
