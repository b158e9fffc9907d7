// The add and edit forms' values (texts as typed), the class and treatment choices,
// the checks before a save, and the asset or the changes a save sends to the store.
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { localToday, newAssetDateErrors, type CalendarWindow } from '../model/calendar.ts';
import {
  allowedTaxTreatments,
  attractsTax,
  classDefinition,
  defaultWriteOffPeriod,
  depreciates,
  LEASEHOLD_IMPROVEMENTS,
  manualAssetClasses,
  needsExplicitTreatment,
  OTHER_PPE,
  TAX_TREATMENTS,
  type TaxTreatmentOption,
} from '../model/assetClasses.ts';
import { checkLeaseTerm, checkResidualValue, checkUsefulLife, storedText } from '../model/validators.ts';
import type { Asset } from '../model/asset.ts';

export interface AssetFormValues {
  name: string;
  location: string;
  supplier: string;
  assetClass: string;
  purchaseDate: string;
  availableForUseDate: string;
  cost: string;
  residualValue: string;
  usefulLife: string;
  serial: string;
  taxTreatment: string;
  taxPeriod: string;
  s12cNewOrUnused: '' | 'new' | 'used';
  taxUnconfirmed: boolean;
  declaresNoAllowance: boolean;
  taxCost: string;
  wipNotInUse: boolean;
  isLeased: boolean;
  leaseContractNumber: string;
  leaseTermYears: string;
  takeOnDate: string;
  takeOnAccDepreciation: string;
  takeOnCarryingAmount: string;
  takeOnAccTaxAllowances: string;
  reason: string;
}

export type FormErrors = Partial<Record<keyof AssetFormValues, string>>;

export const S11E = TAX_TREATMENTS['1'];
export const S12C = TAX_TREATMENTS['7'];

export function emptyForm(today = localToday()): AssetFormValues {
  return {
    name: '',
    location: '',
    supplier: '',
    assetClass: '',
    purchaseDate: today,
    availableForUseDate: '',
    cost: '',
    residualValue: '',
    usefulLife: '',
    serial: '',
    taxTreatment: '',
    taxPeriod: '',
    s12cNewOrUnused: '',
    taxUnconfirmed: false,
    declaresNoAllowance: false,
    taxCost: '',
    wipNotInUse: false,
    isLeased: false,
    leaseContractNumber: '',
    leaseTermYears: '',
    takeOnDate: '',
    takeOnAccDepreciation: '',
    takeOnCarryingAmount: '',
    takeOnAccTaxAllowances: '',
    reason: '',
  };
}

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value));

export function formFromAsset(asset: Asset): AssetFormValues {
  return {
    ...emptyForm(''),
    name: text(asset.name),
    location: text(asset.location),
    supplier: text(asset.supplier),
    assetClass: asset.assetClass,
    purchaseDate: text(asset.purchaseDate),
    availableForUseDate: text(asset.availableForUseDate),
    cost: text(asset.cost),
    residualValue: text(asset.residualValue),
    usefulLife: text(asset.estimateChangeUsefulLifeRemaining ?? asset.usefulLife),
    serial: text(asset.serial),
    taxTreatment: text(asset.taxTreatment),
    taxPeriod: text(asset.taxPeriod),
    s12cNewOrUnused: asset.s12cNewOrUnused === true ? 'new' : asset.s12cNewOrUnused === false ? 'used' : '',
    taxUnconfirmed: asset.taxUnconfirmed === true,
    declaresNoAllowance: asset.noAllowanceDeclared === true,
    taxCost: text(asset.taxCost),
    wipNotInUse: asset.wipNotInUse === true || asset.status === 'WIP',
    isLeased: asset.isLeased === true,
    leaseContractNumber: text(asset.leaseContractNumber),
    leaseTermYears: text(asset.leaseTermYears),
    takeOnDate: text(asset.takeOnDate),
    takeOnAccDepreciation: text(asset.takeOnAccDepreciation),
    takeOnCarryingAmount: text(asset.takeOnCarryingAmount),
    takeOnAccTaxAllowances: text(asset.takeOnAccTaxAllowances),
  };
}

/** The number an amount text of the form holds ("485 000,00", "R 1 234.50",
 * "-12"), or undefined for a blank or unreadable text. */
export function amountOf(typed: string): number | undefined {
  const reading = readAmountText(typed, { negatives: true });
  return reading.kind === 'value' ? reading.value : undefined;
}

export function treatmentOptions(assetClass: string, isFarming: boolean): string[] {
  return allowedTaxTreatments(assetClass, isFarming).map((o: TaxTreatmentOption) => TAX_TREATMENTS[o.key]);
}

function allowsPeriodOverride(assetClass: string, isFarming: boolean): boolean {
  return allowedTaxTreatments(assetClass, isFarming).some((o) => o.key === '1' && o.allowOverride);
}

/** Whether the S11(e) period field shows. */
export function showsPeriod(values: AssetFormValues, isFarming: boolean): boolean {
  return values.taxTreatment === S11E && allowsPeriodOverride(values.assetClass, isFarming);
}

/** Whether the form has a "Tax & Compliance" step for the class. */
export function hasTaxStep(assetClass: string, isFarming: boolean, storedTreatment?: string): boolean {
  if (!assetClass || !attractsTax(assetClass)) return false;
  if (assetClass === OTHER_PPE) return true;
  const offered = treatmentOptions(assetClass, isFarming);
  return offered.length > 0 || (!!storedTreatment && !offered.includes(storedTreatment));
}

export function chooseClass(values: AssetFormValues, assetClass: string, isFarming: boolean): AssetFormValues {
  const offered = treatmentOptions(assetClass, isFarming);
  const kept = offered.includes(values.taxTreatment);
  const treatment = needsExplicitTreatment(assetClass) ? '' : kept ? values.taxTreatment : (offered[0] ?? '');
  let taxPeriod = '';
  if (treatment === S11E && allowsPeriodOverride(assetClass, isFarming)) {
    taxPeriod = kept && treatment === values.taxTreatment && values.taxPeriod ? values.taxPeriod : String(defaultWriteOffPeriod(assetClass));
  }
  let taxUnconfirmed = values.taxUnconfirmed;
  if (assetClass === OTHER_PPE && !treatment) taxUnconfirmed = true;
  else if (values.assetClass === OTHER_PPE && assetClass !== OTHER_PPE) taxUnconfirmed = false;
  return {
    ...values,
    assetClass,
    taxTreatment: treatment,
    taxPeriod,
    s12cNewOrUnused: '',
    taxUnconfirmed,
    leaseTermYears: assetClass === LEASEHOLD_IMPROVEMENTS ? values.leaseTermYears : '',
  };
}

export function chooseTreatmentIn(values: AssetFormValues, treatment: string, isFarming: boolean): AssetFormValues {
  let taxPeriod = '';
  if (treatment === S11E && allowsPeriodOverride(values.assetClass, isFarming)) {
    taxPeriod = values.taxTreatment === S11E && values.taxPeriod ? values.taxPeriod : String(defaultWriteOffPeriod(values.assetClass));
  }
  return {
    ...values,
    taxTreatment: treatment,
    taxPeriod,
    s12cNewOrUnused: treatment === S12C ? values.s12cNewOrUnused : '',
    taxUnconfirmed: treatment ? false : values.assetClass === OTHER_PPE ? true : values.taxUnconfirmed,
  };
}

const wholePositive = (typed: string) => /^\d+$/.test(typed.trim()) && Number(typed) > 0;

/** The checks of a new asset, each under its field. */
export function addFormErrors(values: AssetFormValues, window: CalendarWindow, isFarming: boolean): FormErrors {
  const errors: FormErrors = {};
  if (!values.name.trim()) errors.name = 'Asset name is required.';
  if (!values.assetClass) errors.assetClass = 'Asset category is required.';
  else if (!manualAssetClasses(isFarming).includes(values.assetClass)) errors.assetClass = 'Select an asset category available for this entity.';
  const dates = newAssetDateErrors(
    { purchaseDate: values.purchaseDate, availableForUseDate: values.wipNotInUse ? '' : values.availableForUseDate },
    window,
  );
  if (dates.purchaseDate) errors.purchaseDate = dates.purchaseDate;
  if (dates.availableForUseDate) errors.availableForUseDate = dates.availableForUseDate;
  const cost = amountOf(values.cost);
  if (cost === undefined || !(cost >= 0.01)) errors.cost = 'Purchase cost must be a positive number.';
  Object.assign(errors, termErrors(values, cost));
  if (showsPeriod(values, isFarming) && !wholePositive(values.taxPeriod)) errors.taxPeriod = 'Tax write-off period must be a positive whole number of years.';
  const lease = checkLeaseTerm(values.assetClass, values.leaseTermYears.trim() === '' ? undefined : Number(values.leaseTermYears));
  if (lease.error) errors.leaseTermYears = lease.error;
  if (values.isLeased && !values.leaseContractNumber.trim()) errors.leaseContractNumber = 'Lease contract number is required for leased assets.';
  return errors;
}

/**
 * The errors shown once the form has changed since Save: a shown error follows its field,
 * gone once corrected and reworded while still wrong; a field that had none gets one only
 * at the next Save, so nothing is flagged while the user is still filling the form in.
 */
export function errorsStillShown(shown: FormErrors, found: FormErrors): FormErrors {
  const still: FormErrors = {};
  for (const key of Object.keys(shown) as (keyof FormErrors)[]) {
    if (found[key] !== undefined) still[key] = found[key];
  }
  return still;
}

function termErrors(values: AssetFormValues, cost: number | undefined): FormErrors {
  const errors: FormErrors = {};
  if (!values.assetClass || !classDefinition(values.assetClass) || !depreciates(values.assetClass)) return errors;
  const life = values.usefulLife.trim() === '' ? undefined : Number(values.usefulLife);
  const lifeCheck = checkUsefulLife(values.assetClass, life);
  if (lifeCheck.error) errors.usefulLife = lifeCheck.error;
  const residual = values.residualValue.trim() === '' ? 0 : (amountOf(values.residualValue) ?? NaN);
  const residualCheck = checkResidualValue(values.assetClass, residual, cost);
  if (residualCheck.error) errors.residualValue = residualCheck.error;
  return errors;
}

/** The asset a valid add form saves. */
export function newAssetValues(values: AssetFormValues, isFarming: boolean): Partial<Asset> {
  const cost = amountOf(values.cost)!;
  const asset: Partial<Asset> = {
    name: storedText(values.name.trim()),
    assetClass: values.assetClass,
    purchaseDate: values.purchaseDate,
    cost,
    origin: 'manual',
    isImported: false,
  };
  if (values.location.trim()) asset.location = storedText(values.location.trim());
  if (values.supplier.trim()) asset.supplier = storedText(values.supplier.trim());
  if (values.serial.trim()) asset.serial = storedText(values.serial.trim());
  if (values.availableForUseDate && !values.wipNotInUse) asset.availableForUseDate = values.availableForUseDate;
  if (depreciates(values.assetClass)) {
    asset.residualValue = values.residualValue.trim() === '' ? 0 : amountOf(values.residualValue)!;
    asset.usefulLife = Number(values.usefulLife);
  }
  if (values.taxTreatment) asset.taxTreatment = values.taxTreatment;
  if (values.taxTreatment === S12C && values.s12cNewOrUnused) asset.s12cNewOrUnused = values.s12cNewOrUnused === 'new';
  if (showsPeriod(values, isFarming)) asset.taxPeriod = Number(values.taxPeriod);
  if (values.assetClass === LEASEHOLD_IMPROVEMENTS) asset.leaseTermYears = Number(values.leaseTermYears);
  if (values.taxUnconfirmed) asset.taxUnconfirmed = true;
  if (values.declaresNoAllowance) {
    delete asset.taxTreatment;
    delete asset.taxPeriod;
    delete asset.s12cNewOrUnused;
    delete asset.taxUnconfirmed;
    asset.noAllowanceDeclared = true;
  }
  const taxCost = amountOf(values.taxCost);
  if (taxCost !== undefined && taxCost !== cost) asset.taxCost = taxCost;
  if (values.wipNotInUse) {
    asset.status = 'WIP';
    asset.wipNotInUse = true;
  }
  if (values.isLeased) {
    asset.isLeased = true;
    asset.leaseContractNumber = storedText(values.leaseContractNumber.trim());
  }
  return asset;
}

export interface EditPlan {
  changes: Partial<Asset>;
  estimate: { newUsefulLifeRemaining: number | undefined; newResidualValue: number | null } | null;
}

const blankRemoved = (value: string) => (value.trim() === '' ? undefined : storedText(value.trim()));

/** The changed fields of an edit, and the change in estimate when life or residual moved. */
export function editPlan(asset: Asset, values: AssetFormValues, isFarming: boolean): EditPlan {
  const changes: Record<string, unknown> = {};
  const set = (key: keyof Asset, next: unknown) => {
    const before = asset[key];
    if ((before ?? undefined) !== (next ?? undefined)) changes[key] = next;
  };
  set('name', blankRemoved(values.name));
  set('location', blankRemoved(values.location));
  set('supplier', blankRemoved(values.supplier));
  set('serial', blankRemoved(values.serial));
  const cost = amountOf(values.cost);
  if (cost !== undefined) set('cost', cost);
  if (values.wipNotInUse !== (asset.wipNotInUse === true || asset.status === 'WIP')) {
    changes.wipNotInUse = values.wipNotInUse ? true : undefined;
    changes.status = values.wipNotInUse ? 'WIP' : 'Active';
  }
  if (hasTaxStep(values.assetClass, isFarming, asset.taxTreatment)) {
    if (values.declaresNoAllowance) {
      set('noAllowanceDeclared', true);
      set('taxTreatment', undefined);
      set('taxPeriod', undefined);
      set('s12cNewOrUnused', undefined);
      set('taxUnconfirmed', undefined);
    } else {
      set('noAllowanceDeclared', undefined);
      if ((asset.taxTreatment ?? '') !== values.taxTreatment) changes.taxTreatment = values.taxTreatment || null;
      set('taxPeriod', showsPeriod(values, isFarming) && values.taxPeriod ? Number(values.taxPeriod) : asset.taxTreatment === values.taxTreatment ? asset.taxPeriod : undefined);
      set('s12cNewOrUnused', values.taxTreatment === S12C && values.s12cNewOrUnused ? values.s12cNewOrUnused === 'new' : undefined);
      set('taxUnconfirmed', values.taxUnconfirmed ? true : undefined);
    }
    const taxCost = amountOf(values.taxCost);
    set('taxCost', taxCost === undefined || taxCost === (cost ?? asset.cost) ? undefined : taxCost);
    if (('taxTreatment' in changes && changes.taxTreatment) || values.declaresNoAllowance) {
      if (asset.taxDeferralExcluded) changes.taxDeferralExcluded = undefined;
    }
  }
  if (values.assetClass === LEASEHOLD_IMPROVEMENTS && values.leaseTermYears.trim()) set('leaseTermYears', Number(values.leaseTermYears));
  set('isLeased', values.isLeased ? true : undefined);
  set('leaseContractNumber', values.isLeased ? blankRemoved(values.leaseContractNumber) : undefined);
  for (const key of ['takeOnAccDepreciation', 'takeOnCarryingAmount', 'takeOnAccTaxAllowances'] as const) {
    set(key, amountOf(values[key]));
  }
  const currentLife = asset.estimateChangeUsefulLifeRemaining ?? asset.usefulLife;
  const typedLife = values.usefulLife.trim() === '' ? undefined : Number(values.usefulLife);
  const typedResidual = values.residualValue.trim() === '' ? undefined : amountOf(values.residualValue);
  const currentResidual = asset.estimateChangeResidualValue ?? asset.residualValue;
  const lifeMoved = depreciates(asset.assetClass) && typedLife !== currentLife;
  const residualMoved = depreciates(asset.assetClass) && (typedResidual ?? 0) !== (currentResidual ?? 0);
  const estimate =
    lifeMoved || residualMoved
      ? { newUsefulLifeRemaining: typedLife ?? currentLife, newResidualValue: residualMoved ? (typedResidual ?? 0) : null }
      : null;
  return { changes: changes as Partial<Asset>, estimate };
}

/** The checks of an edit. */
export function editFormErrors(asset: Asset, values: AssetFormValues, isFarming: boolean, plan: EditPlan): FormErrors {
  const errors: FormErrors = {};
  if (!values.name.trim()) errors.name = 'Asset name is required.';
  const cost = amountOf(values.cost);
  if (cost === undefined || !(cost >= 0.01)) errors.cost = 'Purchase cost must be a positive number.';
  if (!asset.depreciationCompleteAtTakeOn) Object.assign(errors, termErrors(values, cost));
  if (showsPeriod(values, isFarming) && !wholePositive(values.taxPeriod)) errors.taxPeriod = 'Tax write-off period must be a positive whole number of years.';
  const lease = checkLeaseTerm(values.assetClass, values.leaseTermYears.trim() === '' ? undefined : Number(values.leaseTermYears));
  if (lease.error) errors.leaseTermYears = lease.error;
  if (values.isLeased && !values.leaseContractNumber.trim()) errors.leaseContractNumber = 'Lease contract number is required for leased assets.';
  const acc = amountOf(values.takeOnAccDepreciation);
  const carrying = amountOf(values.takeOnCarryingAmount);
  if (acc !== undefined && acc < 0) errors.takeOnAccDepreciation = 'Take-on accumulated depreciation must be zero or positive.';
  if (carrying !== undefined && carrying < 0) errors.takeOnCarryingAmount = 'Take-on carrying amount must be zero or positive.';
  else if (acc !== undefined && carrying !== undefined && cost !== undefined && Math.abs(cost - acc - carrying) > Math.max(1, 0.005 * Math.abs(cost))) {
    errors.takeOnCarryingAmount = 'Take-on carrying amount must agree to cost less accumulated depreciation.';
  }
  const onlyEstimate = Object.keys(plan.changes).length === 0 && plan.estimate !== null;
  if (!values.reason.trim() && !onlyEstimate && Object.keys(plan.changes).length > 0) errors.reason = 'Please describe the reason for this change.';
  return errors;
}
