// The nineteen asset classes and the seven tax treatments: life ranges, flags, code
// prefixes, write-off periods and which treatments each class may use.

export interface AssetClassDefinition {
  name: string;
  prefix: string;
  lifeMin: number | null;
  lifeMax: number | null;
  residualRequired: boolean;
  farmingOnly?: true;
  noDepreciation?: true;
  noTax?: true;
}

export type TaxTreatmentKey = '1' | '2' | '3' | '4' | '5' | '6' | '7';

export interface TaxTreatmentOption {
  key: TaxTreatmentKey;
  defaultPeriod: number | 'n/a';
  allowOverride: boolean;
}

export const LAND = 'Land';
export const BUILDINGS = 'Buildings';
export const LEASEHOLD_IMPROVEMENTS = 'Leasehold Improvements';
export const WIP_CLASS = 'WIP / Capital Work in Progress';
export const OTHER_PPE = 'Other PPE';
export const FARMING_EQUIPMENT = 'Farming equipment';
export const IRRIGATION = 'Irrigation & water infrastructure';

export const ASSET_CLASSES: Readonly<Record<number, AssetClassDefinition>> = {
  1: { name: 'Computer', prefix: 'COMP', lifeMin: 3, lifeMax: 5, residualRequired: false },
  2: { name: 'Machinery', prefix: 'MACH', lifeMin: 3, lifeMax: 25, residualRequired: true },
  3: { name: 'Motor vehicles', prefix: 'VEHI', lifeMin: 4, lifeMax: 7, residualRequired: true },
  4: { name: 'Furniture & fittings', prefix: 'FURN', lifeMin: 6, lifeMax: 10, residualRequired: false },
  5: { name: 'Office equipment', prefix: 'OFFI', lifeMin: 3, lifeMax: 7, residualRequired: false },
  6: { name: FARMING_EQUIPMENT, prefix: 'FARM', lifeMin: 4, lifeMax: 10, residualRequired: true, farmingOnly: true },
  7: { name: LAND, prefix: 'LAND', lifeMin: null, lifeMax: null, residualRequired: false, noDepreciation: true, noTax: true },
  8: { name: BUILDINGS, prefix: 'BLDG', lifeMin: 20, lifeMax: 50, residualRequired: false },
  9: { name: IRRIGATION, prefix: 'IRRI', lifeMin: 10, lifeMax: 20, residualRequired: false },
  10: { name: LEASEHOLD_IMPROVEMENTS, prefix: 'LHI', lifeMin: 5, lifeMax: 40, residualRequired: false },
  11: { name: WIP_CLASS, prefix: 'CWIP', lifeMin: null, lifeMax: null, residualRequired: false, noDepreciation: true, noTax: true },
  12: { name: OTHER_PPE, prefix: 'OPPE', lifeMin: 1, lifeMax: 100, residualRequired: true },
  13: { name: 'Small tools & loose equipment', prefix: 'TOOL', lifeMin: 1, lifeMax: 10, residualRequired: false },
  14: { name: 'Security systems', prefix: 'SECU', lifeMin: 2, lifeMax: 10, residualRequired: false },
  15: { name: 'Shopfitting & signage', prefix: 'SHOP', lifeMin: 2, lifeMax: 15, residualRequired: false },
  16: { name: 'Kitchen & catering equipment', prefix: 'KITC', lifeMin: 2, lifeMax: 15, residualRequired: false },
  17: { name: 'Medical & laboratory equipment', prefix: 'MEDI', lifeMin: 2, lifeMax: 15, residualRequired: false },
  18: { name: 'Solar & renewable energy plant', prefix: 'SOLR', lifeMin: 10, lifeMax: 30, residualRequired: false },
  19: { name: 'Manufacturing plant', prefix: 'MANU', lifeMin: 3, lifeMax: 25, residualRequired: false },
};

export const TAX_TREATMENTS: Readonly<Record<TaxTreatmentKey, string>> = {
  '1': 'Section 11(e) wear-and-tear',
  '2': 'Section 12B farming (50/30/20)',
  '3': 'Section 12B solar PV under 1MW (100%)',
  '4': 'Section 13quin commercial buildings (5% p.a.)',
  '5': 'Para 12 First Schedule farming (100%)',
  '6': 'Section 11(g) leasehold improvements',
  '7': 'Section 12C manufacturing plant',
};

/** The superseded leasehold label that stored assets may still carry. */
export const SUPERSEDED_LEASEHOLD_TREATMENT = 'Section 11(f) leasehold improvements';
export const FARMING_ONLY_TREATMENTS: readonly TaxTreatmentKey[] = ['2', '5'];

const TREATMENT_KEYS: readonly TaxTreatmentKey[] = ['1', '2', '3', '4', '5', '6', '7'];

/** The order in which classes are listed everywhere. */
export const ASSET_CLASS_ORDER: readonly string[] = [
  LAND,
  BUILDINGS,
  LEASEHOLD_IMPROVEMENTS,
  WIP_CLASS,
  'Computer',
  'Machinery',
  'Motor vehicles',
  'Furniture & fittings',
  'Office equipment',
  'Small tools & loose equipment',
  'Security systems',
  'Shopfitting & signage',
  'Kitchen & catering equipment',
  'Medical & laboratory equipment',
  'Solar & renewable energy plant',
  'Manufacturing plant',
  OTHER_PPE,
  FARMING_EQUIPMENT,
  IRRIGATION,
];

// Per class: the S11(e) default period (null for "-") and the allowed treatments in
// selector order; key 1 carries the class period and whether it may be overridden.
interface ClassTax {
  period: number | null;
  allowed: ReadonlyArray<TaxTreatmentKey | { key: '1'; override: boolean }>;
}
const s11e = (override: boolean) => ({ key: '1' as const, override });

const CLASS_TAX: Readonly<Record<string, ClassTax>> = {
  Computer: { period: 3, allowed: [s11e(true)] },
  Machinery: { period: 6, allowed: [s11e(true), '7', '3'] },
  'Motor vehicles': { period: 5, allowed: [s11e(true)] },
  'Furniture & fittings': { period: 6, allowed: [s11e(true)] },
  'Office equipment': { period: 5, allowed: [s11e(true)] },
  [FARMING_EQUIPMENT]: { period: 6, allowed: [s11e(true), '2', '3', '5'] },
  [LAND]: { period: null, allowed: [] },
  [BUILDINGS]: { period: 20, allowed: ['4', '5'] },
  [IRRIGATION]: { period: 10, allowed: [s11e(true), '5', '2'] },
  [LEASEHOLD_IMPROVEMENTS]: { period: null, allowed: ['6'] },
  [WIP_CLASS]: { period: null, allowed: [] },
  [OTHER_PPE]: { period: 5, allowed: [s11e(true), '2', '3', '4', '5', '6', '7'] },
  'Small tools & loose equipment': { period: 3, allowed: [s11e(true)] },
  'Security systems': { period: 5, allowed: [s11e(true), '5'] },
  'Shopfitting & signage': { period: 6, allowed: [s11e(true)] },
  'Kitchen & catering equipment': { period: 6, allowed: [s11e(true)] },
  'Medical & laboratory equipment': { period: 6, allowed: [s11e(true)] },
  'Solar & renewable energy plant': { period: 20, allowed: [s11e(true), '3'] },
  'Manufacturing plant': { period: 10, allowed: [s11e(true), '7'] },
};

const CLASS_BY_NAME: ReadonlyMap<string, AssetClassDefinition> = new Map(Object.values(ASSET_CLASSES).map((c) => [c.name, c]));

export function classDefinition(className: string): AssetClassDefinition | undefined {
  return CLASS_BY_NAME.get(className);
}

export function depreciates(className: string): boolean {
  return !classDefinition(className)?.noDepreciation;
}

export function attractsTax(className: string): boolean {
  return !classDefinition(className)?.noTax;
}

export function defaultWriteOffPeriod(className: string): number {
  return CLASS_TAX[className]?.period ?? 5;
}

function optionsOf(className: string): TaxTreatmentOption[] {
  const tax = CLASS_TAX[className] ?? CLASS_TAX[OTHER_PPE]!;
  return tax.allowed.map((entry) =>
    typeof entry === 'string'
      ? { key: entry, defaultPeriod: 'n/a', allowOverride: false }
      : { key: '1', defaultPeriod: tax.period ?? 5, allowOverride: entry.override },
  );
}

/** The treatments a class may use, the default first; keys 2 and 5 only for farming entities. */
export function allowedTaxTreatments(className: string, includeFarmingOnly = false): TaxTreatmentOption[] {
  const options = classDefinition(className) ? optionsOf(className) : optionsOf(OTHER_PPE);
  return includeFarmingOnly ? options : options.filter((o) => !FARMING_ONLY_TREATMENTS.includes(o.key));
}

/** Classes for which no treatment is preselected. */
export function needsExplicitTreatment(className: string): boolean {
  return [OTHER_PPE, FARMING_EQUIPMENT, IRRIGATION].includes(className) || !classDefinition(className);
}

export function selectableAssetClasses(isFarmingEntity: boolean): string[] {
  return ASSET_CLASS_ORDER.filter((name) => isFarmingEntity || name !== FARMING_EQUIPMENT);
}

/** The classes for adding an asset by hand and for the destination of a WIP transfer. */
export function manualAssetClasses(isFarmingEntity: boolean): string[] {
  return selectableAssetClasses(isFarmingEntity).filter((name) => name !== WIP_CLASS);
}

export const WIP_CLASS_NOT_MANUAL =
  'WIP / Capital Work in Progress cannot be selected for a manually added asset. Select the intended final asset class and mark the asset as work in progress.';

const offers = (key: TaxTreatmentKey) => (className: string) =>
  allowedTaxTreatments(className, true).some((o) => o.key === key);
export const offersSection12BFarming = offers('2');
export const offersSection12BSolar = offers('3');
export const offersSection12C = offers('7');

/** The given names in ASSET_CLASS_ORDER, then the unknown ones in their given order. */
export function orderClassNames(names: readonly string[]): string[] {
  const known = ASSET_CLASS_ORDER.filter((name) => names.includes(name));
  return [...known, ...names.filter((name) => !ASSET_CLASS_ORDER.includes(name))];
}

export function treatmentKeyOf(label: string | undefined): TaxTreatmentKey | undefined {
  return TREATMENT_KEYS.find((key) => TAX_TREATMENTS[key] === label);
}

export function isCurrentTreatment(label: string | undefined): boolean {
  return treatmentKeyOf(label) !== undefined;
}
