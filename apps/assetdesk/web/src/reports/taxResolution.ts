// Resolving the assets that hold deferred tax back: the treatments each class may take on
// this register (Section 12C offered as new/unused and as used), the changes a choice
// makes to the assets, and the reasons written to their change history.
import type { DeferredTaxOffender } from '../engine/deferredTax.ts';
import type { Asset } from '../model/asset.ts';
import { allowedTaxTreatments, orderClassNames, TAX_TREATMENTS, type TaxTreatmentKey } from '../model/assetClasses.ts';

export interface TreatmentChoice {
  /** Stable value for a select: the treatment key, with "new" or "used" for Section 12C. */
  id: string;
  label: string;
  key: TaxTreatmentKey;
  s12cNewOrUnused?: boolean;
}

export interface ResolutionGroup {
  assetClass: string;
  offenders: DeferredTaxOffender[];
  choices: TreatmentChoice[];
}

export function treatmentChoices(assetClass: string, isFarmingEntity: boolean): TreatmentChoice[] {
  return allowedTaxTreatments(assetClass, isFarmingEntity).flatMap((option): TreatmentChoice[] => {
    const label = TAX_TREATMENTS[option.key];
    if (option.key !== '7') return [{ id: option.key, label, key: option.key }];
    return [
      { id: '7-new', label: `${label} — new/unused`, key: '7', s12cNewOrUnused: true },
      { id: '7-used', label: `${label} — used`, key: '7', s12cNewOrUnused: false },
    ];
  });
}

/** The offenders by class, the fixed class order first, each with its class's choices. */
export function resolutionGroups(offenders: readonly DeferredTaxOffender[], isFarmingEntity: boolean): ResolutionGroup[] {
  return orderClassNames([...new Set(offenders.map((o) => o.assetClass))]).map((assetClass) => ({
    assetClass,
    offenders: offenders.filter((o) => o.assetClass === assetClass),
    choices: treatmentChoices(assetClass, isFarmingEntity),
  }));
}

/** Cleared flags are removed rather than stored as false. */
export function treatmentChange(choice: TreatmentChoice): Partial<Asset> {
  return {
    taxTreatment: TAX_TREATMENTS[choice.key],
    taxUnconfirmed: undefined,
    noAllowanceDeclared: undefined,
    taxDeferralExcluded: undefined,
    s12cNewOrUnused: choice.key === '7' ? choice.s12cNewOrUnused === true : undefined,
  };
}

export const NO_ALLOWANCE_CHANGE: Partial<Asset> = {
  noAllowanceDeclared: true,
  taxUnconfirmed: undefined,
  taxDeferralExcluded: undefined,
  taxTreatment: undefined,
  taxPeriod: undefined,
  s12cNewOrUnused: undefined,
};

export const classTreatmentReason = (assetClass: string) => `Tax treatment set for all unconfirmed ${assetClass} assets`;
export const classNoAllowanceReason = (assetClass: string) => `No tax allowance declared for all unconfirmed ${assetClass} assets`;
export const ASSET_TREATMENT_REASON = 'Tax treatment set from the deferred tax review';
export const ASSET_NO_ALLOWANCE_REASON = 'No tax allowance declared from the deferred tax review';
