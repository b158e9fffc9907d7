// A reproducible register of generated assets across every class, with take-on
// balances that agree with themselves (carrying amount = cost − accumulated), some
// disposals, estimate changes, work in progress and assets complete at take-on. Used by
// the engines' property tests and the benchmark.
import type { Asset } from '../model/asset.ts';
import { allowedTaxTreatments, ASSET_CLASS_ORDER, classDefinition, depreciates, TAX_TREATMENTS, WIP_CLASS } from '../model/assetClasses.ts';
import { carryingAmountAtDate } from './bookDepreciation.ts';
import { dateOfDayNumber, dayNumber, formatDate, parseDate } from './fiscalYear.ts';
import { seededRandom } from '@tolvar/web/seededRandom.ts';

export { seededRandom };

export function generateAssets(count: number, seed: number, fyEndMonth = 2): Asset[] {
  const random = seededRandom(seed);
  const int = (lo: number, hi: number) => lo + Math.floor(random() * (hi - lo + 1));
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const date = (fromYear: number, toYear: number) => formatDate(int(fromYear, toYear), int(1, 12), int(1, 28));
  const classes = ASSET_CLASS_ORDER.filter((c) => c !== WIP_CLASS);
  const assets: Asset[] = [];
  for (let i = 0; i < count; i++) {
    const assetClass = pick(classes);
    const definition = classDefinition(assetClass)!;
    const cost = int(1000, 500000) + int(0, 99) / 100;
    const purchaseDate = date(2015, 2025);
    const asset: Asset = { code: `${definition.prefix}${String(i + 1).padStart(4, '0')}`, name: `Asset ${i + 1}`, assetClass, cost, purchaseDate };
    if (depreciates(assetClass)) {
      asset.usefulLife = int(definition.lifeMin ?? 1, definition.lifeMax ?? 20);
      if (random() < 0.4) asset.residualValue = Math.round(cost * random() * 0.2);
      if (assetClass === 'Leasehold Improvements' && random() < 0.8) asset.leaseTermYears = int(2, 30);
      if (random() < 0.2) asset.availableForUseDate = dateOfDayNumber(dayNumber(parseDate(purchaseDate)!) + int(0, 400));
    }
    const treatments = allowedTaxTreatments(assetClass, true);
    if (treatments.length > 0 && random() < 0.9) {
      const option = pick(treatments);
      asset.taxTreatment = TAX_TREATMENTS[option.key];
      if (option.key === '1' && random() < 0.3) asset.taxPeriod = int(1, 8);
      if (option.key === '7' && random() < 0.7) asset.s12cNewOrUnused = random() < 0.5;
      if (option.key === '6' && asset.leaseTermYears === undefined) asset.leaseTermYears = int(2, 30);
    }
    const roll = random();
    if (roll < 0.25 && depreciates(assetClass)) {
      // A take-on: balances that agree with each other, on a date after purchase.
      const depreciable = cost - (asset.residualValue ?? 0);
      const takeOnYear = Math.max(Number(purchaseDate.slice(0, 4)) + int(0, 3), 2018);
      const takeOnDate = formatDate(takeOnYear, int(1, 12), int(1, 28));
      asset.takeOnDate = takeOnDate < purchaseDate ? purchaseDate : takeOnDate;
      if (asset.availableForUseDate && asset.availableForUseDate > asset.takeOnDate) delete asset.availableForUseDate;
      const complete = random() < 0.15;
      const accumulated = complete ? Math.round(depreciable * (1 + random() * 0.1) * 100) / 100 : Math.round(depreciable * random() * 80) / 100;
      asset.takeOnAccDepreciation = accumulated;
      asset.takeOnCarryingAmount = Math.round((cost - accumulated) * 100) / 100;
      asset.takeOnSource = 'imported_opening_balance';
      if (complete) asset.depreciationCompleteAtTakeOn = true;
      if (asset.taxTreatment) asset.takeOnAccTaxAllowances = Math.round(cost * random() * 60) / 100;
    } else if (roll < 0.3) {
      asset.status = 'WIP';
      asset.wipNotInUse = true;
    } else if (roll < 0.38 && asset.usefulLife) {
      // A change in estimate a year or two after the start.
      const effective = formatDate(Number(purchaseDate.slice(0, 4)) + int(1, 2), int(1, 12), int(1, 28));
      const carrying = carryingAmountAtDate(asset, effective, fyEndMonth, 'Monthly');
      if (carrying > 10) {
        asset.estimateChangeDate = effective;
        asset.estimateChangeCarryingAmount = carrying;
        asset.estimateChangeResidualValue = Math.round(carrying * random() * 0.3);
        asset.estimateChangeUsefulLifeRemaining = int(1, 10);
        asset.estimateChangeMethod = 'Straight-line';
      }
    }
    if (!asset.wipNotInUse && random() < 0.2) {
      const from = asset.takeOnDate ?? asset.availableForUseDate ?? purchaseDate;
      const disposal = formatDate(Number(from.slice(0, 4)) + int(0, 4), int(1, 12), int(1, 28));
      asset.disposed = true;
      asset.disposalDate = disposal < from ? from : disposal;
      asset.proceeds = Math.round(cost * random() * 100) / 100;
    }
    assets.push(asset);
  }
  return assets;
}
