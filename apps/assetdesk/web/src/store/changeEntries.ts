// Change-history entries the store writes beside the engines' own: created, the
// leasehold attestation, plain field changes, the disposal and its reversal.
import { changeTimestamp, type Asset, type ChangeEntry } from '../model/asset.ts';
import { LEASEHOLD_IMPROVEMENTS } from '../model/assetClasses.ts';
import { amountText } from '../model/money.ts';
import type { DisposalDetails, DisposalSnapshot } from '../engine/disposal.ts';

export const ADDED_BY_HAND_REASON = 'Asset added to register';
export const TAX_MERGE_REASON = 'Tax data merged from historical CSV import';

export function createdEntry(reason: string, now: Date): ChangeEntry {
  return { timestamp: changeTimestamp(now), field: 'created', oldValue: null, newValue: 'created', reason };
}

/** The reason of an imported asset's "created" entry. */
export function importedAssetCreatedReason(asset: Partial<Asset>): string {
  if (asset.takeOnSource !== 'imported_opening_balance') return 'Asset imported from historical CSV';
  return asset.takeOnDate
    ? `Asset imported as a take-on opening balance at ${asset.takeOnDate}`
    : 'Asset imported as a take-on opening balance';
}

/** The Section 11(g) attestation entry, for a Leasehold Improvements asset when asked. */
export function attestationEntries(asset: Asset, asked: boolean | undefined, now: Date): ChangeEntry[] {
  if (!asked || asset.assetClass !== LEASEHOLD_IMPROVEMENTS) return [];
  const iso = now.toISOString();
  return [
    {
      timestamp: changeTimestamp(now),
      field: 'tax_attestation',
      oldValue: null,
      newValue: { Event: 'TaxAttestation', Class: LEASEHOLD_IMPROVEMENTS, UserConfirmed: true, Timestamp: iso },
      reason: `[Event: TaxAttestation][Class: ${LEASEHOLD_IMPROVEMENTS}][UserConfirmed: True][Timestamp: ${iso}]`,
    },
  ];
}

/** The asset with the changes applied and one entry per key whose value changed, in the
 * order of the changes. A change to undefined removes the key. */
export function withFieldChanges(asset: Asset, changes: Partial<Asset>, reason: string, now: Date): Asset {
  const next = { ...asset } as unknown as Record<string, unknown>;
  const old = asset as unknown as Record<string, unknown>;
  const entries: ChangeEntry[] = [];
  const timestamp = changeTimestamp(now);
  for (const [key, value] of Object.entries(changes)) {
    if (JSON.stringify(old[key] ?? null) === JSON.stringify(value ?? null)) continue;
    entries.push({ timestamp, field: key, oldValue: old[key] ?? null, newValue: value ?? null, reason });
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  next.changeHistory = [...(asset.changeHistory ?? []), ...entries];
  return next as unknown as Asset;
}

export interface DisposalFacts {
  date: string;
  proceeds: number;
  profitLoss: number;
  taxResult?: DisposalSnapshot | null;
  details: DisposalDetails;
}

const money = (n: number) => `R${amountText(n)}`;

/** The reason of the disposal entry, built part by part. */
export function disposalReasonText(facts: DisposalFacts): string {
  const { date, proceeds, profitLoss, taxResult, details } = facts;
  const type = details.disposalType || 'other';
  let text = `Disposed on ${date} as ${type}. Proceeds: ${money(proceeds)}.`;
  if (details.disposalReason) text += ` Reason: ${details.disposalReason}.`;
  if (taxResult) text += ` Acc. Depreciation: ${money(taxResult.accumDep)}. NBV: ${money(taxResult.nbv)}. Tax Base: ${money(taxResult.taxBase)}.`;
  text += ` ${profitLoss >= 0 ? 'Profit' : 'Loss'} on disposal: ${money(Math.abs(profitLoss))}.`;
  if (taxResult && taxResult.taxResultType !== 'none') {
    if (taxResult.taxResultType === 'recoupment' || taxResult.taxResultType === 'capital_gain_flag') {
      text += ` S8(4)(a) Recoupment: ${money(taxResult.recoupment)}.`;
      if (taxResult.taxResultType === 'capital_gain_flag' && taxResult.capitalGainAmount > 0) {
        text += ` Capital gain exposure: ${money(taxResult.capitalGainAmount)}.`;
      }
    } else if (taxResult.taxResultType === 'scrapping_allowance') {
      text += ` S11(o) Scrapping Allowance: ${money(taxResult.scrappingAllowance)}.`;
    }
  }
  if (details.section11oClaimed === true) {
    text += ' S11(o) election claimed; qualifying conditions (including expected useful life of 10 years or less) attested by the preparer.';
  } else if (details.section11oClaimed === false) {
    text += ' S11(o) election declined; no scrapping allowance deducted.';
  }
  return `${text} Asset locked from future depreciation cycles.`;
}

/** The disposed asset with its disposal entry. */
export function withDisposal(asset: Asset, facts: DisposalFacts, now: Date): Asset {
  const { date, proceeds, profitLoss, taxResult, details } = facts;
  const recorded: Record<string, unknown> = {
    disposalDate: date,
    disposalType: details.disposalType || 'other',
    disposalReason: details.disposalReason,
    disposalBuyerReference: details.disposalBuyerReference,
    disposalJournalReference: details.disposalJournalReference,
  };
  if (details.section11oClaimed !== undefined) recorded.section11oClaimed = details.section11oClaimed;
  recorded.proceeds = proceeds;
  recorded.profitLoss = profitLoss;
  const newValue: Record<string, unknown> = { ...recorded };
  if (taxResult) {
    Object.assign(newValue, {
      accumDepAtDisposal: taxResult.accumDep,
      nbvAtDisposal: taxResult.nbv,
      taxBaseAtDisposal: taxResult.taxBase,
      taxResultType: taxResult.taxResultType,
      recoupment: taxResult.recoupment,
      scrappingAllowance: taxResult.scrappingAllowance,
      capitalGainAmount: taxResult.capitalGainAmount,
    });
  }
  const next = { ...asset, disposed: true } as unknown as Record<string, unknown>;
  for (const [key, value] of Object.entries(recorded)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  const entry: ChangeEntry = {
    timestamp: changeTimestamp(now),
    field: 'disposal',
    oldValue: { disposed: false },
    newValue,
    reason: disposalReasonText(facts),
  };
  next.changeHistory = [...(asset.changeHistory ?? []), entry];
  return next as unknown as Asset;
}

const DISPOSAL_FIELDS = [
  'disposalDate',
  'proceeds',
  'profitLoss',
  'disposalType',
  'disposalReason',
  'disposalBuyerReference',
  'disposalJournalReference',
] as const;

/** The asset back in the register with the disposal fields removed. */
export function withDisposalReversed(asset: Asset, reason: string, now: Date): Asset {
  const oldValue: Record<string, unknown> = { disposed: asset.disposed ?? null };
  for (const key of DISPOSAL_FIELDS) oldValue[key] = asset[key] ?? null;
  const next = { ...asset, disposed: false } as unknown as Record<string, unknown>;
  for (const key of DISPOSAL_FIELDS) delete next[key];
  delete next.section11oClaimed;
  next.changeHistory = [
    ...(asset.changeHistory ?? []),
    { timestamp: changeTimestamp(now), field: 'disposal_reversed', oldValue, newValue: { disposed: false }, reason },
  ];
  return next as unknown as Asset;
}
