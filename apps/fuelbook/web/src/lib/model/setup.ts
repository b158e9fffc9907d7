// Tanks, machines and activities: their codes, their ledger accounts and the opening
// dip of a new tank; and when a company's setup counts as complete.
import type {
  Activity, ActivityEligibility, AssetType, DefaultUsage, DieselDocument, LedgerAccount, LitreMovement, Machine, Tank,
} from './document.ts';
import { postMovement } from './ledger.ts';
import { litresToMl, mlToLitres, now } from './units.ts';

function highestNumber(codes: readonly string[], prefix: string): number {
  const pattern = new RegExp(`^${prefix}(\\d+)$`, 'i');
  let highest = 0;
  for (const code of codes) {
    const m = pattern.exec((code ?? '').trim());
    if (m) highest = Math.max(highest, Number(m[1]));
  }
  return highest;
}

export function nextTankCode(tanks: readonly Tank[]): string {
  return `TA${highestNumber(tanks.map((t) => t.code), 'TA') + 1}`;
}

export const ASSET_CODE_PREFIX: Record<AssetType, string> = {
  Tractor: 'TR', Bakkie: 'BK', Harvester: 'HA', Pump: 'PU', Generator: 'GE', Truck: 'TK', Other: 'AS',
};

export function nextAssetCode(assets: readonly Machine[], type: AssetType): string {
  const prefix = ASSET_CODE_PREFIX[type] ?? 'AS';
  return `${prefix}${String(highestNumber(assets.map((a) => a.code), prefix) + 1).padStart(2, '0')}`;
}

export function defaultUsageForType(type: string): DefaultUsage {
  if (type === 'Bakkie' || type === 'Truck') return 'mixed';
  if (type === 'Tractor' || type === 'Harvester' || type === 'Pump') return 'eligible';
  return 'pending_review';
}

export const ACTIVITY_CLASSIFICATION_OPTIONS: { value: ActivityEligibility; label: string }[] = [
  { value: 'qualifying', label: 'Normally qualifying farming activity — suggest 100%' },
  { value: 'non_qualifying', label: 'Normally non-qualifying activity — suggest 0%' },
  { value: 'review', label: 'Depends on circumstances — require review' },
];

const ELIGIBILITIES = new Set<string>(['qualifying', 'non_qualifying', 'review']);

/** The activity's eligibility, reading the older boolean where no valid value is kept. */
export function activityClassification(activity: Partial<Activity> & { eligibleUnderRules?: unknown }): ActivityEligibility {
  if (typeof activity.defaultEligibility === 'string' && ELIGIBILITIES.has(activity.defaultEligibility)) {
    return activity.defaultEligibility;
  }
  if (activity.eligibleUnderRules === true) return 'qualifying';
  if (activity.eligibleUnderRules === false) return 'non_qualifying';
  return 'review';
}

export interface TankDraft {
  name: string;
  location?: string;
  capacityLitres: number;
  currentDipLitres: number;
}

export interface NewTank {
  tank: Tank;
  account: LedgerAccount;
  openingMovement: LitreMovement | null;
  accounts: LedgerAccount[];
  movements: LitreMovement[];
}

export interface CreateTankInput {
  existingTanks: readonly Tank[];
  accounts: readonly LedgerAccount[];
  movements: readonly LitreMovement[];
  openingSourceAccountId: string;
  draft: TankDraft;
  code?: string;
  id?: string;
  date?: string;
  now?: string;
}

const LITRES_LIMIT = 10_000_000;

export function createTank(input: CreateTankInput): { ok: true; result: NewTank } | { ok: false; errors: string[] } {
  const { draft } = input;
  const errors: string[] = [];
  if (!draft.name?.trim()) errors.push('Tank name is required.');
  const capacity = draft.capacityLitres;
  const dip = draft.currentDipLitres;
  if (!Number.isFinite(capacity)) errors.push('Capacity must be a real, finite number.');
  else if (capacity <= 0) errors.push('Capacity is required. Enter the tank size in litres (for example 5000).');
  else if (capacity > LITRES_LIMIT) errors.push('Capacity is unreasonably large. Enter litres, not millilitres.');
  if (!Number.isFinite(dip)) errors.push('Current dip must be a real, finite number.');
  else if (dip < 0) errors.push('Current dip cannot be negative.');
  else if (dip > LITRES_LIMIT) errors.push('Current dip is unreasonably large. Enter litres, not millilitres.');
  if (Number.isFinite(capacity) && Number.isFinite(dip) && capacity > 0 && dip > capacity) {
    errors.push('Current dip cannot exceed tank capacity.');
  }
  const code = (input.code ?? nextTankCode(input.existingTanks)).toUpperCase();
  if (input.existingTanks.some((t) => (t.code ?? '').toUpperCase() === code)) errors.push(`Tank code ${code} is already in use.`);
  if (errors.length > 0) return { ok: false, errors };

  const timestamp = input.now ?? now();
  const id = input.id ?? `tank-${code.toLowerCase()}-${Date.now()}`;
  const name = draft.name.trim();
  const account: LedgerAccount = { id: `acc-${id}`, kind: 'tank', label: name || code, entityId: id, active: true };
  const tank: Tank = {
    id, code, name, location: (draft.location ?? '').trim(), capacityLitres: capacity, accountId: account.id, active: true,
  };
  const accounts = [...input.accounts, account];
  let movements = input.movements.slice();
  let openingMovement: LitreMovement | null = null;
  if (dip > 0) {
    const posted = postMovement(accounts, movements, {
      id: `m-open-${id}`,
      type: 'opening',
      date: input.date ?? timestamp.slice(0, 10),
      litresMl: litresToMl(dip),
      sourceAccountId: input.openingSourceAccountId,
      destinationAccountId: account.id,
      memo: `Opening dip for ${code}`,
      createdAt: timestamp,
    });
    if (!posted.ok) return { ok: false, errors: [posted.error.message] };
    movements = posted.movements;
    openingMovement = posted.movement;
  }
  return { ok: true, result: { tank, account, openingMovement, accounts, movements } };
}

/** The account setup screens take opening dips from. */
export function openingSourceAccountId(accounts: readonly LedgerAccount[]): string {
  return accounts.find((a) => a.kind === 'unexplained_variance')?.id ?? 'acc-unexplained';
}

export function addTankToDocument(doc: DieselDocument, result: NewTank): DieselDocument {
  return { ...doc, tanks: [...doc.tanks, result.tank], accounts: result.accounts, movements: result.movements };
}

/** Litres of the tank's posted opening movement, or 0. */
export function openingDipLitres(tank: Tank, movements: readonly LitreMovement[]): number {
  const opening = movements.find(
    (m) => m.type === 'opening' && m.status === 'posted' && m.destinationAccountId === tank.accountId,
  );
  return opening ? mlToLitres(opening.litresMl) : 0;
}

export interface CreateAssetInput {
  existingAssets: readonly Machine[];
  accounts: readonly LedgerAccount[];
  name: string;
  assetType: AssetType;
  code?: string;
  id?: string;
}

export function createAsset(
  input: CreateAssetInput,
): { ok: true; asset: Machine; account: LedgerAccount; accounts: LedgerAccount[] } | { ok: false; errors: string[] } {
  const errors: string[] = [];
  if (!input.name?.trim()) errors.push('Asset name is required.');
  const code = (input.code ?? nextAssetCode(input.existingAssets, input.assetType)).toUpperCase();
  if (input.existingAssets.some((a) => (a.code ?? '').toUpperCase() === code)) errors.push(`Asset code ${code} is already in use.`);
  if (errors.length > 0) return { ok: false, errors };
  const id = input.id ?? `asset-${code.toLowerCase()}-${Date.now()}`;
  const name = input.name.trim();
  const account: LedgerAccount = { id: `acc-${id}`, kind: 'asset', label: name || code, entityId: id, active: true };
  const asset: Machine = {
    id, code, name, assetType: input.assetType, accountId: account.id,
    defaultUsage: defaultUsageForType(input.assetType), active: true,
  };
  return { ok: true, asset, account, accounts: [...input.accounts, account] };
}

export function addAsset(doc: DieselDocument, asset: Machine, accounts: LedgerAccount[]): DieselDocument {
  return { ...doc, assets: [...doc.assets, asset], accounts };
}

/** Business name and VAT number given and at least one active tank. */
export function canFinishSetup(doc: DieselDocument): boolean {
  return Boolean(doc.business?.name?.trim()) && Boolean(doc.business?.vatNumber?.trim()) && doc.tanks.some((t) => t.active);
}

export function isSetupComplete(doc: DieselDocument): boolean {
  return canFinishSetup(doc) && doc.onboardingComplete !== false;
}

const codeOrder = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

/** Tanks by code in natural order: TA2 before TA10. */
export function tanksByCode(tanks: readonly Tank[]): Tank[] {
  return [...tanks].sort((a, b) => codeOrder.compare(a.code ?? '', b.code ?? ''));
}
