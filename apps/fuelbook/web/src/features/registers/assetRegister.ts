// The machine register's rules: optional capacity, the classification guard, edits,
// activation and the management fuel observations (which never touch the ledger).
import type { AssetFuelObservation, AssetType, DefaultUsage, DieselDocument, Machine } from '../../lib/model/document.ts';
import { effectiveIssueMovements, type RegisterIssueRow } from './registerAnalytics.ts';
import { hasUnpostedCaptureUse, lockedClassificationMessage, lockedPeriodsTouching } from './registerGuards.ts';

export const ASSET_TYPES: AssetType[] = ['Tractor', 'Bakkie', 'Harvester', 'Pump', 'Generator', 'Truck', 'Other'];

export const ASSET_USAGE_OPTIONS: { value: DefaultUsage; label: string; hint: string }[] = [
  { value: 'eligible', label: 'Dedicated qualifying farming use — suggest 100%', hint: 'Typical dedicated on-land farming plant, subject to the issue facts' },
  { value: 'non_eligible', label: 'Normally non-qualifying — suggest 0%', hint: 'Private, road, or other normally non-qualifying use' },
  { value: 'mixed', label: 'Mixed use — accountant must apportion or confirm', hint: 'Eligible and non-eligible use may occur; the issue needs judgement' },
  { value: 'pending_review', label: 'Always needs review', hint: 'The circumstances must be reviewed before an issue can be final' },
];

export const usageLabel = (value: string): string => ASSET_USAGE_OPTIONS.find((o) => o.value === value)?.label ?? value;

export type Capacity = { ok: true; value: number | undefined } | { ok: false; error: string };

export function parseOptionalCapacity(text: string): Capacity {
  const trimmed = (text ?? '').trim();
  if (!trimmed) return { ok: true, value: undefined };
  const value = Number(trimmed);
  if (!Number.isFinite(value) || !(value > 0)) return { ok: false, error: 'Capacity must be a positive number of litres.' };
  return { ok: true, value };
}

/** The machine's effective issues (tank issues and direct fills into its account). */
export function assetIssues(doc: DieselDocument, asset: Machine) {
  return effectiveIssueMovements(doc.movements).filter((m) => m.destinationAccountId === asset.accountId);
}

export interface AssetValues {
  name: string;
  assetType: AssetType;
  defaultUsage: DefaultUsage;
  capacityText: string;
}

export function checkAssetClassificationChange(doc: DieselDocument, assetId: string, values: Pick<AssetValues, 'assetType' | 'defaultUsage'>): string | null {
  const asset = doc.assets.find((a) => a.id === assetId);
  if (!asset) return 'Asset was not found.';
  if (asset.assetType === values.assetType && asset.defaultUsage === values.defaultUsage) return null;
  return lockedClassificationMessage(lockedPeriodsTouching(doc, assetIssues(doc, asset)));
}

/** Rows in scope with a review decision inside the selected period. */
export const reviewedRowCount = (rows: readonly RegisterIssueRow[]): number =>
  rows.filter((r) => r.reviewStatus !== 'outside_selected_period' && r.reviewDecision).length;

export type AssetEdit =
  | { ok: true; doc: DieselDocument; classificationChanged: boolean }
  | { ok: false; errors: string[] };

/** The checks of an edit, then the edited machine and its account label. */
export function editAsset(doc: DieselDocument, assetId: string, values: AssetValues): AssetEdit {
  const errors: string[] = [];
  if (!values.name.trim()) errors.push('Asset name is required.');
  const capacity = parseOptionalCapacity(values.capacityText);
  if (!capacity.ok) errors.push(capacity.error);
  const guard = checkAssetClassificationChange(doc, assetId, values);
  if (guard) errors.push(guard);
  if (errors.length > 0 || !capacity.ok) return { ok: false, errors };
  const asset = doc.assets.find((a) => a.id === assetId)!;
  const classificationChanged = asset.assetType !== values.assetType || asset.defaultUsage !== values.defaultUsage;
  const name = values.name.trim();
  const edited: Machine = { ...asset, name, assetType: values.assetType, defaultUsage: values.defaultUsage };
  if (capacity.value === undefined) delete edited.tankCapacityLitres;
  else edited.tankCapacityLitres = capacity.value;
  return {
    ok: true,
    classificationChanged,
    doc: {
      ...doc,
      assets: doc.assets.map((a) => (a.id === assetId ? edited : a)),
      accounts: doc.accounts.map((a) => (a.id === asset.accountId ? { ...a, label: name } : a)),
    },
  };
}

/** Why the machine's active status may not change now, or nothing. */
export function assetStatusRefusal(doc: DieselDocument, asset: Machine, active: boolean): string | null {
  if (!active && hasUnpostedCaptureUse(doc, asset.code, 'assetCode')) {
    return `${asset.code} is used in an unposted capture row. Correct or post that row before deactivating the asset.`;
  }
  const locked = lockedPeriodsTouching(doc, assetIssues(doc, asset));
  if (locked.length > 0) {
    return `Status cannot change because ${locked.map((p) => p.label).join(', ')} contains this asset and is locked. Unlock it through Exceptions / close first.`;
  }
  return null;
}

export function setAssetActive(doc: DieselDocument, assetId: string, active: boolean): DieselDocument {
  const asset = doc.assets.find((a) => a.id === assetId);
  if (!asset) return doc;
  return {
    ...doc,
    assets: doc.assets.map((a) => (a.id === assetId ? { ...a, active } : a)),
    accounts: doc.accounts.map((a) => (a.id === asset.accountId ? { ...a, active } : a)),
  };
}

export interface ObservationDraft {
  kind: 'marked_empty' | 'manual_estimate';
  /** Local date and time as typed ("YYYY-MM-DDTHH:mm"). */
  observedAt: string;
  recordedBy: string;
  litresText: string;
  note: string;
}

/** The observation as stored: its time as ISO (or the text when it does not read), litres as ml. */
export function observationFromDraft(assetId: string, draft: ObservationDraft, id: string): AssetFuelObservation {
  const time = draft.observedAt ? new Date(draft.observedAt) : null;
  const litres = draft.kind === 'marked_empty' ? 0 : Number(draft.litresText.trim() === '' ? Number.NaN : draft.litresText);
  return {
    id,
    assetId,
    observedAt: time && !Number.isNaN(time.getTime()) ? time.toISOString() : draft.observedAt,
    kind: draft.kind,
    estimatedLitresMl: Number.isFinite(litres) ? Math.round(litres * 1000) : Number.NaN,
    recordedBy: draft.recordedBy.trim().toUpperCase(),
    note: draft.note.trim(),
  };
}

export function validateFuelObservation(observation: AssetFuelObservation, asset: Pick<Machine, 'tankCapacityLitres'>): string[] {
  const messages: string[] = [];
  if (!observation.observedAt || Number.isNaN(Date.parse(observation.observedAt))) messages.push('Observation date and time are required.');
  if (!observation.recordedBy.trim()) messages.push('Reviewer initials are required.');
  const ml = observation.estimatedLitresMl;
  const validAmount = Number.isSafeInteger(ml) && ml >= 0;
  if (!validAmount) messages.push('Estimated litres must be a valid non-negative amount.');
  if (observation.kind === 'marked_empty' && validAmount && ml !== 0) messages.push('A marked-empty observation must record 0 litres.');
  if (observation.kind === 'manual_estimate') {
    if (!(ml > 0)) messages.push('A manual estimate must be greater than 0 litres.');
    if (!observation.note.trim()) messages.push('A note is required for a manual estimate.');
  }
  const capacity = asset.tankCapacityLitres;
  if (typeof capacity === 'number' && Number.isFinite(capacity) && validAmount && ml > Math.round(capacity * 1000)) {
    messages.push(`Estimate cannot exceed the known ${capacity} L capacity.`);
  }
  return messages;
}

/** The asset's latest observation (latest time, then greater id) and the litres issued on later dates. */
export function latestObservation(doc: DieselDocument, asset: Machine): { observation: AssetFuelObservation; issuedAfterMl: number } | null {
  let latest: AssetFuelObservation | null = null;
  for (const o of doc.assetFuelObservations ?? []) {
    if (o.assetId !== asset.id) continue;
    if (!latest || o.observedAt > latest.observedAt || (o.observedAt === latest.observedAt && o.id > latest.id)) latest = o;
  }
  if (!latest) return null;
  const day = latest.observedAt.slice(0, 10);
  const issuedAfterMl = assetIssues(doc, asset).filter((m) => m.date > day).reduce((sum, m) => sum + m.litresMl, 0);
  return { observation: latest, issuedAfterMl };
}
