// What the asset list shows: the active assets, the search, the carrying amount at the
// current financial year's end, the status badges and the short tax terms.
import { carryingAmountAtFyEnd, type Convention } from '../engine/bookDepreciation.ts';
import { fyEndDate } from '../engine/fiscalYear.ts';
import { classDefinition, depreciates } from '../model/assetClasses.ts';
import { depreciationStartDate, hasPendingAvailability, isRecognisedBy, isTakeOnAsset, isWipStatus, isWorkInProgress, originOf, TAX_STATUS_LABELS, taxStatusOf, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const isActive = (asset: Asset) => !asset.disposed && !isWipStatus(asset);

const SHORT_TERMS: Record<string, string> = {
  'Section 11(e) wear-and-tear': 'S11(e)',
  'Section 12B farming (50/30/20)': 'S12B',
  'Section 12B solar PV under 1MW (100%)': 'S12B solar',
  'Section 13quin commercial buildings (5% p.a.)': 'S13quin',
  'Para 12 First Schedule farming (100%)': 'Para 12',
  'Section 11(g) leasehold improvements': 'S11(g)',
};

export function shortTaxTerms(treatment: string | undefined): string {
  if (!treatment) return '—';
  return SHORT_TERMS[treatment] ?? treatment;
}

export function searchAssets(assets: readonly Asset[], term: string): Asset[] {
  const needle = term.trim().toLowerCase();
  if (!needle) return [...assets];
  return assets.filter((a) =>
    [a.code, a.name, a.assetClass, TAX_STATUS_LABELS[taxStatusOf(a)]].some((field) => String(field ?? '').toLowerCase().includes(needle)),
  );
}

export function listCarryingAmount(asset: Asset, fyEndMonth: number | null, year: number | null, convention: Convention): number | null {
  if (asset.disposed || typeof asset.cost !== 'number' || !fyEndMonth || year === null) return null;
  if (!isRecognisedBy(asset, fyEndDate(year, fyEndMonth))) return null;
  if (classDefinition(asset.assetClass) && !depreciates(asset.assetClass)) return roundToCents(asset.cost);
  if (!depreciationStartDate(asset)) return null;
  return roundToCents(carryingAmountAtFyEnd(asset, fyEndMonth, year, convention));
}

export function statusBadges(asset: Asset, today: string, now: Date = new Date()): string[] {
  const first =
    isTakeOnAsset(asset) && asset.takeOnDate && asset.takeOnDate > today
      ? 'Future take-on'
      : asset.disposed
        ? 'Disposed'
        : isWorkInProgress(asset) || hasPendingAvailability(asset, now)
          ? 'WIP'
          : 'Active';
  const status = taxStatusOf(asset);
  const second = status === 'unconfirmed' ? ['Needs tax info'] : status === 'deferral_excluded' ? ['Excluded by election'] : [];
  return [first, ...second];
}

const SOURCE: Record<string, string> = { imported: 'Imported', resolved: 'Resolved' };

export function sourceLabel(asset: Asset): string | null {
  const origin = originOf(asset);
  if (!origin || origin === 'manual') return null;
  return SOURCE[origin] ?? 'Unknown origin';
}
