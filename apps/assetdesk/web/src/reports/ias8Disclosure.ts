// The IAS 8 disclosure of one financial year: each change in accounting estimate dated
// in the year, with the year's charge on the previous and on the revised estimate.
import { bookDepreciationToDate, bookDepreciationToFyEnd, type Convention } from '../engine/bookDepreciation.ts';
import { fyEndDate, isInFinancialYear } from '../engine/fiscalYear.ts';
import { depreciates } from '../model/assetClasses.ts';
import { isRecognisedBy, isWorkInProgress, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface Ias8Row {
  code: string;
  name: string;
  changeDescription: string;
  oldDepreciation: number;
  newDepreciation: number;
  currentYearImpact: number;
  futurePeriodsImpact: number;
}

const years = (n: number) => `${n} year${n === 1 ? '' : 's'}`;
const record = (value: unknown): Record<string, unknown> => (value && typeof value === 'object' ? (value as Record<string, unknown>) : {});

function withoutChange(asset: Asset): Asset {
  const copy = { ...asset };
  delete copy.estimateChangeDate;
  delete copy.estimateChangeCarryingAmount;
  delete copy.estimateChangeResidualValue;
  delete copy.estimateChangeUsefulLifeRemaining;
  delete copy.estimateChangeMethod;
  return copy;
}

export function changeDescription(asset: Asset): string {
  const entry = [...(asset.changeHistory ?? [])].reverse().find((e) => e.field === 'estimate_change');
  const life = asset.estimateChangeUsefulLifeRemaining;
  const residual = asset.estimateChangeResidualValue;
  const parts: string[] = [];
  if (entry) {
    const before = record(entry.oldValue);
    const oldResidual = typeof before.residualValue === 'number' ? before.residualValue : (asset.residualValue ?? 0);
    if (residual !== undefined && residual !== oldResidual) parts.push(`Residual value changed from ${oldResidual} to ${residual}`);
    const oldLife = typeof before.usefulLifeRemaining === 'number' ? before.usefulLifeRemaining : asset.usefulLife;
    if (life !== undefined) parts.push(life !== oldLife ? `Useful life changed from ${oldLife} to ${years(life)}` : `Remaining useful life set to ${years(life)}`);
  } else {
    if (residual !== undefined && residual !== (asset.residualValue ?? 0)) parts.push(`Residual value changed from ${asset.residualValue ?? 0} to ${residual}`);
    if (life !== undefined) parts.push(`Remaining useful life set to ${years(life)}`);
  }
  return parts.length > 0 ? parts.join('; ') : `Accounting estimate changed effective ${asset.estimateChangeDate}`;
}

export function buildIas8Rows(assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention = 'Monthly'): Ias8Row[] {
  const end = fyEndDate(year, fyEndMonth);
  const priorEnd = fyEndDate(year - 1, fyEndMonth);
  const charge = (asset: Asset) => {
    const disposedInYear = asset.disposed === true && isInFinancialYear(asset.disposalDate, year, fyEndMonth);
    const closing = disposedInYear ? bookDepreciationToDate(asset, asset.disposalDate!, fyEndMonth, convention) : bookDepreciationToFyEnd(asset, fyEndMonth, year, convention);
    return roundToCents(closing - bookDepreciationToFyEnd(asset, fyEndMonth, year - 1, convention));
  };
  return assets
    .filter(
      (a) =>
        typeof a.cost === 'number' &&
        isInFinancialYear(a.estimateChangeDate, year, fyEndMonth) &&
        !isWorkInProgress(a) &&
        depreciates(a.assetClass) &&
        isRecognisedBy(a, end) &&
        !(a.disposed && (a.disposalDate ?? '') <= priorEnd),
    )
    .map((a) => {
      const oldDepreciation = charge(withoutChange(a));
      const newDepreciation = charge(a);
      const impact = roundToCents(newDepreciation - oldDepreciation);
      return { code: a.code, name: a.name, changeDescription: changeDescription(a), oldDepreciation, newDepreciation, currentYearImpact: impact, futurePeriodsImpact: roundToCents(-impact) };
    })
    .sort((a, b) => a.code.localeCompare(b.code));
}
