// The register document as the page reads it, and the rules for changing its settings
// and tax rate (each change leaves an audit entry) and for the take-on deferral
// election.
import { changeTimestamp, dateOf, taxStatusOf, type Asset } from './asset.ts';
import { SUPERSEDED_LEASEHOLD_TREATMENT, treatmentKeyOf } from './assetClasses.ts';

export type DepreciationConvention = 'Monthly' | 'Daily';

export interface RegisterSettings {
  companyName: string;
  responsiblePerson: string;
  isFarmingEntity: boolean;
  depreciationConvention: DepreciationConvention | string;
  defaultDepreciationMethod: 'StraightLine';
  financialYearEnd: number | null;
  takeOnTaxDeferralElectedOn: string | null;
}

export type AuditCategory = 'administrative' | 'accounting_estimate_change';

export interface RegisterAuditEntry {
  timestamp: string;
  field: string;
  oldValue: unknown;
  newValue: unknown;
  reason: string;
  category: AuditCategory;
}

export interface AssetRegister {
  schemaVersion: number;
  fyEndMonth: number | null;
  taxRate: number | null;
  registerSettings: RegisterSettings;
  assets: Asset[];
  registerAuditLog?: RegisterAuditEntry[];
}

export interface SettingsChangeRequest {
  settings: Partial<RegisterSettings>;
  taxRate: number | null;
}

/** The settings that may change without a reason. */
export const ADMINISTRATIVE_SETTINGS: readonly string[] = ['companyName', 'responsiblePerson'];
export const ADMINISTRATIVE_REASON = 'Administrative register settings update';

type Stored = Record<string, unknown>;

function isObject(value: unknown): value is Stored {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The camelCase value, else the snake_case one (when the first is null or absent). */
function pick(object: Stored, camel: string, snake: string): unknown {
  const value = object[camel];
  return value === null || value === undefined ? object[snake] : value;
}

const present = (value: unknown) => value !== null && value !== undefined;

/** Any stored document as the register the page works with; unknown keys are dropped. */
export function normaliseRegister(stored: unknown): AssetRegister {
  const doc: Stored = isObject(stored) ? stored : {};
  const rawSettings = pick(doc, 'registerSettings', 'register_settings');
  const settings: Stored = isObject(rawSettings) ? rawSettings : {};
  const settingsMonth = pick(settings, 'financialYearEnd', 'financial_year_end');
  const topMonth = pick(doc, 'fyEndMonth', 'fy_end_month');
  const month = present(settingsMonth) ? Number(settingsMonth) : present(topMonth) ? Number(topMonth) : null;
  const schema = pick(doc, 'schemaVersion', 'schema_version');
  const taxRate = pick(doc, 'taxRate', 'tax_rate');
  const companyName = pick(settings, 'companyName', 'company_name');
  const responsible = pick(settings, 'responsiblePerson', 'responsible_person');
  const convention = pick(settings, 'depreciationConvention', 'depreciation_convention');
  const elected = pick(settings, 'takeOnTaxDeferralElectedOn', 'take_on_tax_deferral_elected_on');
  const register: AssetRegister = {
    schemaVersion: present(schema) ? Number(schema) : 1,
    fyEndMonth: month,
    taxRate: present(taxRate) ? Number(taxRate) : null,
    registerSettings: {
      companyName: present(companyName) ? String(companyName) : '',
      responsiblePerson: present(responsible) ? String(responsible) : '',
      isFarmingEntity: Boolean(pick(settings, 'isFarmingEntity', 'is_farming_entity') ?? false),
      depreciationConvention: present(convention) ? (convention as string) : 'Monthly',
      defaultDepreciationMethod: 'StraightLine',
      financialYearEnd: month,
      takeOnTaxDeferralElectedOn: typeof elected === 'string' ? elected : null,
    },
    assets: Array.isArray(doc.assets) ? (doc.assets as Asset[]) : [],
  };
  const log = pick(doc, 'registerAuditLog', 'register_audit_log');
  if (Array.isArray(log) && log.length > 0) register.registerAuditLog = log as RegisterAuditEntry[];
  return register;
}

/** Equal when their JSON texts are. */
export function jsonEqual(a: unknown, b: unknown): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/** Throws the first broken rule of a settings change. */
export function validateRegisterSettings(request: SettingsChangeRequest): void {
  const s = request.settings;
  if (present(s.companyName) && String(s.companyName).trim() === '') throw new Error('Company name is required.');
  if (present(s.financialYearEnd)) {
    const m = s.financialYearEnd as unknown;
    if (typeof m !== 'number' || !Number.isInteger(m) || m < 1 || m > 12) {
      throw new Error('Financial year end month must be between 1 and 12.');
    }
  }
  if (present(request.taxRate)) {
    const r = request.taxRate as unknown;
    if (typeof r !== 'number' || !Number.isFinite(r) || r < 0 || r > 100) throw new Error('Tax rate must be between 0% and 100%.');
  }
  if (present(s.depreciationConvention) && s.depreciationConvention !== 'Monthly' && s.depreciationConvention !== 'Daily') {
    throw new Error('Depreciation convention must be Monthly or Daily.');
  }
  if (present(s.defaultDepreciationMethod) && s.defaultDepreciationMethod !== 'StraightLine') {
    throw new Error('Only straight-line depreciation is currently supported.');
  }
}

/** The register with the requested settings and tax rate and one audit entry per
 * change; the same object when nothing changes. Throws when a rule is broken. */
export function withSettingsChanges(
  register: AssetRegister,
  request: SettingsChangeRequest | null | undefined,
  reason: string,
  timestamp: Date = new Date(),
): AssetRegister {
  if (!request) return register;
  validateRegisterSettings(request);
  const current = register.registerSettings as unknown as Stored;
  const requested = request.settings as Stored;
  const changed = Object.keys(requested).filter((key) => !jsonEqual(requested[key], current[key]));
  const rateChanged = present(request.taxRate) && !jsonEqual(request.taxRate, register.taxRate);
  const needsReason = rateChanged || changed.some((key) => !ADMINISTRATIVE_SETTINGS.includes(key));
  const trimmed = reason.trim();
  if (needsReason && trimmed === '') throw new Error('A reason is required for accounting and tax changes.');
  if (changed.length === 0 && !rateChanged) return register;

  const at = changeTimestamp(timestamp);
  const entries: RegisterAuditEntry[] = changed.map((key) => {
    const administrative = ADMINISTRATIVE_SETTINGS.includes(key);
    return {
      timestamp: at,
      field: key,
      oldValue: current[key],
      newValue: requested[key],
      reason: administrative ? ADMINISTRATIVE_REASON : trimmed,
      category: administrative ? 'administrative' : 'accounting_estimate_change',
    };
  });
  if (rateChanged) {
    entries.push({
      timestamp: at,
      field: 'taxRate',
      oldValue: register.taxRate,
      newValue: request.taxRate,
      reason: trimmed,
      category: 'accounting_estimate_change',
    });
  }
  const settings = { ...register.registerSettings, ...request.settings } as RegisterSettings;
  const month = present(request.settings.financialYearEnd) ? request.settings.financialYearEnd! : register.fyEndMonth;
  const next: AssetRegister = {
    ...register,
    registerSettings: settings,
    taxRate: present(request.taxRate) ? request.taxRate : register.taxRate,
    registerAuditLog: [...(register.registerAuditLog ?? []), ...entries],
  };
  if (month !== null) {
    next.fyEndMonth = month;
    next.registerSettings = { ...settings, financialYearEnd: month };
  }
  return next;
}

/** Take-on assets the election can cover: not disposed, tax information unconfirmed,
 * a take-on date, not a WIP transfer, not the superseded leasehold label, and not a
 * Section 12C asset whose new-or-used question is unanswered. */
export function coveredByElection(asset: Asset): boolean {
  return (
    dateOf(asset.takeOnDate) !== undefined &&
    asset.takeOnSource !== 'wip_transfer' &&
    asset.taxTreatment !== SUPERSEDED_LEASEHOLD_TREATMENT &&
    !(treatmentKeyOf(asset.taxTreatment) === '7' && asset.s12cNewOrUnused === undefined)
  );
}

export interface TakeOnElectionSummary {
  coveredCount: number;
  notCoveredCount: number;
  notCovered: Asset[];
}

export function takeOnElectionSummary(assets: readonly Asset[]): TakeOnElectionSummary {
  const candidates = assets.filter((a) => !a.disposed && taxStatusOf(a) === 'unconfirmed');
  const notCovered = candidates.filter((a) => !coveredByElection(a));
  return { coveredCount: candidates.length - notCovered.length, notCoveredCount: notCovered.length, notCovered };
}

/** What the election does, one sentence each; the election panel lists them. */
export const TAKE_ON_ELECTION_CONSEQUENCES: readonly string[] = [
  'The take-on assets covered by this election are excluded from deferred tax. Tolvar will not calculate or report a deferred tax position for them.',
  'Wear and tear for those assets stays exactly where it is today — maintained outside Tolvar, in your existing schedule.',
  'Every new asset added from here gets full tax treatment from day one, with no gaps.',
  "At year-end you combine Tolvar's tax output for new assets with your existing manual workings for the old ones.",
  'As the old assets write off over the years, the register migrates itself. Nothing needs to be redone later.',
];

export const TAKE_ON_ELECTION_REASON = TAKE_ON_ELECTION_CONSEQUENCES.join(' ');

export function withTakeOnElection(register: AssetRegister, electedOn: string, timestamp: Date = new Date()): AssetRegister {
  const covered = new Set(
    register.assets.filter((a) => !a.disposed && taxStatusOf(a) === 'unconfirmed' && coveredByElection(a)).map((a) => a.code),
  );
  const entry: RegisterAuditEntry = {
    timestamp: changeTimestamp(timestamp),
    field: 'takeOnTaxDeferralElection',
    oldValue: register.registerSettings.takeOnTaxDeferralElectedOn ?? null,
    newValue: { electedOn, assetCount: covered.size },
    reason: TAKE_ON_ELECTION_REASON,
    category: 'accounting_estimate_change',
  };
  return {
    ...register,
    assets: register.assets.map((a) => (covered.has(a.code) ? { ...a, taxDeferralExcluded: true } : a)),
    registerSettings: { ...register.registerSettings, takeOnTaxDeferralElectedOn: electedOn },
    registerAuditLog: [...(register.registerAuditLog ?? []), entry],
  };
}

const TAGLINES = [
  'Leave the past where it is. Tolvar handles everything from here.',
  'The old register keeps its secrets. The new one starts clean.',
  'History stays in the spreadsheet. The future lives here.',
  'Some things are better left in the archive.',
  'Draw a line. Tolvar takes it from today.',
];

export function takeOnElectionTagline(viewCount: number): string {
  const n = Math.trunc(viewCount) % TAGLINES.length;
  return TAGLINES[(n + TAGLINES.length) % TAGLINES.length]!;
}
