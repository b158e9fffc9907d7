// Register Health: data-quality and calculation-readiness checks over the open
// register. It never changes data; every check lists the assets that fail it with
// their carrying amount at the report year's end and the reason per asset.
import { carryingAmountAtFyEnd, isTakeOnMisaligned, type Convention } from '../engine/bookDepreciation.ts';
import { disposalTaxResult } from '../engine/disposalTax.ts';
import { fyLabel } from '../engine/fiscalYear.ts';
import { depreciationStartDate, taxStatusOf, unconfirmedTaxReason, type Asset } from '../model/asset.ts';
import {
  allowedTaxTreatments,
  attractsTax,
  classDefinition,
  defaultWriteOffPeriod,
  depreciates,
  LEASEHOLD_IMPROVEMENTS,
  TAX_TREATMENTS,
} from '../model/assetClasses.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export type Severity = 'critical' | 'review';
export type Category = 'import' | 'data-quality' | 'depreciation' | 'tax' | 'deferred-tax';

export interface HealthContext {
  isFarmingEntity: boolean;
  fyEndMonth: number | null;
  reportFyYear: number | null;
  convention: Convention;
}

export interface HealthRow {
  code: string;
  name: string;
  assetClass: string;
  carryingAmount: number | null;
  reason: string;
}

export interface HealthIssue {
  id: string;
  severity: Severity;
  title: string;
  explanation: string;
  recommendedAction: string;
  assetIds: string[];
  assets: HealthRow[];
  count: number;
  category: Category;
}

export interface HealthResult {
  status: 'attention' | 'review' | 'passed';
  criticalIssues: HealthIssue[];
  reviewIssues: HealthIssue[];
  passedChecks: string[];
  totalCritical: number;
  totalReview: number;
  carryingAmountDateLabel: string | null;
}

interface Check {
  id: string;
  severity: Severity;
  category: Category;
  title: string;
  explanation: string;
  recommendedAction: string;
  passedLabel: string | null;
  includesDisposed?: boolean;
  test(asset: Asset, context: HealthContext): string | null;
}

const ISO = /^\d{4}-\d{2}-\d{2}$/;
const num = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const known = (asset: Asset) => classDefinition(asset.assetClass) !== undefined;
const decisionDate = (asset: Asset) => (asset.smartCleanerDecisionDate ? ` on ${String(asset.smartCleanerDecisionDate).slice(0, 10)}` : '');
const S11E = TAX_TREATMENTS['1'];
const S12C = TAX_TREATMENTS['7'];

function fullyDepreciatedAtTakeOn(asset: Asset): boolean {
  return num(asset.takeOnAccDepreciation) && num(asset.cost) && asset.cost > 0 && asset.cost - asset.takeOnAccDepreciation <= (asset.residualValue ?? 0) + 0.005;
}

function lacksUsefulLife(asset: Asset): boolean {
  if (!known(asset) || !depreciates(asset.assetClass)) return false;
  if (num(asset.usefulLife) && asset.usefulLife > 0) return false;
  if (num(asset.estimateChangeUsefulLifeRemaining) && asset.estimateChangeUsefulLifeRemaining > 0) return false;
  return asset.depreciationCompleteAtTakeOn !== true;
}

const DATE_FIELDS: readonly [keyof Asset, string][] = [
  ['purchaseDate', 'purchase date'],
  ['availableForUseDate', 'available for use date'],
  ['takeOnDate', 'take-on date'],
  ['disposalDate', 'disposal date'],
  ['estimateChangeDate', 'estimate change date'],
];

export const HEALTH_CHECKS: readonly Check[] = [
  {
    id: 'missing-purchase-date',
    severity: 'critical',
    category: 'import',
    title: 'Missing purchase dates',
    explanation:
      'No purchase date is captured. Where Zizuv Ivezuda explicitly accepted the legacy gap, book depreciation is paused and the take-on carrying value remains visible until corrected.',
    recommendedAction: 'Add and verify the purchase date or provide a confirmed remaining-life basis. Until then, keep the documented legacy exception with depreciation paused.',
    passedLabel: 'All active assets have purchase dates',
    test: (a) =>
      a.purchaseDate || a.remainingUsefulLifeConfirmedAtTakeOn
        ? null
        : a.depreciationPaused
          ? `No purchase date captured; depreciation paused by Zizuv Ivezuda decision${decisionDate(a)}`
          : 'No purchase date captured',
  },
  {
    id: 'missing-date-confirmed-remaining-life',
    severity: 'review',
    category: 'depreciation',
    title: 'Remaining useful life confirmed without purchase dates',
    explanation:
      'The original purchase date is unavailable, but the accountant confirmed a remaining useful life to apply prospectively from take-on. Historical elapsed life was not reconstructed.',
    recommendedAction: 'Retain the supporting remaining-life evidence and add the original purchase date later if reliable evidence becomes available.',
    passedLabel: null,
    test: (a) =>
      !a.purchaseDate && a.remainingUsefulLifeConfirmedAtTakeOn
        ? `Remaining useful life of ${num(a.usefulLife) ? a.usefulLife : 'unknown'} years confirmed prospectively${decisionDate(a)}`
        : null,
  },
  {
    id: 'purchase-after-take-on',
    severity: 'critical',
    category: 'data-quality',
    title: 'Purchase date after take-on date',
    explanation: 'The asset has take-on/opening balances, but the purchase date is after the take-on date.',
    recommendedAction: 'Review purchase date and take-on balances.',
    passedLabel: 'Purchase dates fall on or before take-on dates',
    test: (a) =>
      a.purchaseDate && a.takeOnDate && (num(a.takeOnAccDepreciation) || num(a.takeOnAccTaxAllowances)) && a.purchaseDate > a.takeOnDate
        ? `Purchase date ${a.purchaseDate} is after take-on date ${a.takeOnDate}`
        : null,
  },
  {
    id: 'residual-exceeds-cost',
    severity: 'critical',
    category: 'depreciation',
    title: 'Residual value exceeds cost',
    explanation: 'Residual value should not normally exceed cost.',
    recommendedAction: 'Review cost and residual value.',
    passedLabel: 'Residual values are within cost',
    test: (a) => (num(a.residualValue) && num(a.cost) && a.cost > 0 && a.residualValue > a.cost ? 'Residual value exceeds cost' : null),
  },
  {
    id: 'negative-residual',
    severity: 'critical',
    category: 'depreciation',
    title: 'Negative residual values',
    explanation: 'Residual value should not be negative.',
    recommendedAction: 'Review residual value.',
    passedLabel: 'No negative residual values',
    test: (a) => (num(a.residualValue) && a.residualValue < 0 ? 'Residual value is negative' : null),
  },
  {
    id: 'acc-dep-exceeds-cost',
    severity: 'critical',
    category: 'depreciation',
    title: 'Accumulated depreciation exceeds cost',
    explanation: 'Accumulated depreciation exceeds cost. This may indicate an import or legacy-register issue.',
    recommendedAction: 'Review imported accumulated depreciation and cost.',
    passedLabel: 'Take-on accumulated depreciation is within cost',
    test: (a) => (num(a.takeOnAccDepreciation) && num(a.cost) && a.cost > 0 && a.takeOnAccDepreciation > a.cost ? 'Take-on accumulated depreciation exceeds cost' : null),
  },
  {
    id: 'negative-cost',
    severity: 'critical',
    category: 'import',
    title: 'Negative cost amounts',
    explanation: 'Negative cost rows may represent disposals, write-offs, transfers, or corrections and should not normally be active assets.',
    recommendedAction: 'Review in Smart Import Cleaner later or document as a legacy exception.',
    passedLabel: 'No negative cost amounts on the register',
    test: (a) => (num(a.cost) && a.cost < 0 ? 'Cost is negative' : null),
  },
  {
    id: 'unknown-asset-class',
    severity: 'critical',
    category: 'data-quality',
    title: 'Invalid or unknown asset classes',
    explanation: 'Tolvar cannot reliably apply depreciation/tax logic to an unknown asset class.',
    recommendedAction: 'Map the asset to a supported class.',
    passedLabel: 'All asset classes are recognised',
    includesDisposed: true,
    test: (a) => (!known(a) && !a.customAssetClass ? `Class "${a.assetClass || '(blank)'}" is not a supported Tolvar class` : null),
  },
  {
    id: 'custom-asset-class',
    severity: 'review',
    category: 'data-quality',
    title: 'Custom asset classes',
    explanation:
      'A custom class was explicitly retained from Zizuv Ivezuda. Book values remain available, but class-specific accounting and tax settings require later review.',
    recommendedAction:
      'Review useful life, residual value, reporting presentation, and tax treatment. Tolvar does not infer a tax allowance for a custom class.',
    passedLabel: null,
    includesDisposed: true,
    test: (a) => (a.customAssetClass ? `Custom class "${a.assetClass}" retained from Zizuv Ivezuda` : null),
  },
  {
    id: 'unknown-asset-origin',
    severity: 'review',
    category: 'data-quality',
    title: 'Unknown asset origins',
    explanation:
      'A stored asset-origin value is not recognised. Tolvar preserves the original value and keeps the asset available, but cannot label its source as manual, imported, or resolved.',
    recommendedAction: 'Review the register source and correct the origin only when supporting evidence confirms the appropriate value.',
    passedLabel: 'All stored asset origins are recognised',
    includesDisposed: true,
    test: (a) =>
      typeof a.origin === 'string' && a.origin !== '' && !['manual', 'imported', 'resolved'].includes(a.origin)
        ? 'Stored origin value is not recognised; the original value is preserved'
        : null,
  },
  {
    id: 'non-iso-date',
    severity: 'critical',
    category: 'data-quality',
    title: 'Ambiguous or non-standard date values',
    explanation: 'Ambiguous dates can be interpreted differently depending on regional settings.',
    recommendedAction: 'Use YYYY-MM-DD.',
    passedLabel: 'All stored dates use the unambiguous YYYY-MM-DD format',
    includesDisposed: true,
    test: (a) => {
      const failing = DATE_FIELDS.filter(([key]) => {
        const value = a[key];
        return value !== undefined && value !== null && value !== '' && !ISO.test(String(value));
      }).map(([, label]) => label);
      return failing.length ? `Non-ISO date value in: ${failing.join(', ')}` : null;
    },
  },
  {
    id: 'missing-useful-life',
    severity: 'critical',
    category: 'depreciation',
    title: 'Missing useful life on depreciable assets',
    explanation: 'Depreciation cannot be calculated until useful life or depreciation rate is captured.',
    recommendedAction: 'Add useful life/depreciation terms or mark as fully depreciated/legacy where appropriate.',
    passedLabel: 'Useful life is captured for all depreciable assets',
    test: (a) => (lacksUsefulLife(a) && !fullyDepreciatedAtTakeOn(a) ? 'No useful life captured for a depreciable asset' : null),
  },
  {
    id: 'missing-tax-info',
    severity: 'review',
    category: 'tax',
    title: 'Missing or unconfirmed tax information',
    explanation:
      'Deferred tax cannot be produced while an asset has no confirmed tax position. Give the asset a tax treatment, declare that no allowance applies, or record a take-on deferral election.',
    recommendedAction: 'Resolve the tax position for these assets — deferred tax becomes available as soon as none are left.',
    passedLabel: 'Every asset has a confirmed tax position',
    test: (a) => (known(a) && taxStatusOf(a) === 'unconfirmed' ? unconfirmedTaxReason(a) : null),
  },
  {
    id: 'take-on-life-mismatch',
    severity: 'review',
    category: 'depreciation',
    title: 'Imported opening balances do not align to useful life',
    explanation: 'Tolvar preserves imported take-on balances but the selected useful life implies a different historic depreciation amount.',
    recommendedAction: 'Review future depreciation terms.',
    passedLabel: 'Take-on balances align with the selected useful lives',
    test: (a) => (isTakeOnMisaligned(a) ? 'Take-on accumulated depreciation does not align with the selected useful life' : null),
  },
  {
    id: 'tax-cost-not-applied',
    severity: 'review',
    category: 'tax',
    title: 'Tax cost recorded but not yet applied',
    explanation:
      'A tax cost different from the accounting cost is stored on these assets, but allowance, tax value and deferred tax calculations still use the accounting cost. The recorded figure is not being used in any calculated number.',
    recommendedAction: "Keep the recorded tax cost for reference. Apply it manually where it matters until Tolvar's calculations read it.",
    passedLabel: null,
    test: (a) => (num(a.taxCost) && a.taxCost !== a.cost ? 'Tax cost differs from the accounting cost and is not used in any calculation' : null),
  },
  {
    id: 'legacy-tax-treatment',
    severity: 'review',
    category: 'tax',
    title: 'Legacy tax treatments preserved',
    explanation: 'A tax treatment no longer offered for this class is preserved from imported or existing data.',
    recommendedAction: 'Review whether the treatment should be changed.',
    passedLabel: null,
    test: (a, c) => {
      if (!a.taxTreatment || !known(a)) return null;
      const offered = allowedTaxTreatments(a.assetClass, c.isFarmingEntity).map((o) => TAX_TREATMENTS[o.key]);
      return offered.includes(a.taxTreatment) ? null : `"${a.taxTreatment}" is not offered for ${a.assetClass} on this register`;
    },
  },
  {
    id: 'fully-depreciated-no-life',
    severity: 'review',
    category: 'depreciation',
    title: 'Useful life missing on fully depreciated assets',
    explanation: 'This may be acceptable because the asset is fully depreciated, but should be reviewed.',
    recommendedAction: 'Add useful life if future depreciation/reporting requires it.',
    passedLabel: null,
    test: (a) => (lacksUsefulLife(a) && fullyDepreciatedAtTakeOn(a) ? 'Fully depreciated at take-on with no useful life captured' : null),
  },
  {
    id: 's11e-period-defaulted',
    severity: 'review',
    category: 'tax',
    title: 'S11(e) write-off period defaulted, not confirmed',
    explanation:
      "These assets claim Section 11(e) wear and tear over a class-default write-off period that was never explicitly confirmed. The allowance is calculated on that default. An absent stored period is the 'defaulted' marker; a confirmed period is always stored on the asset.",
    recommendedAction:
      'Confirm or correct the write-off period on each asset in the Edit form, or re-import with a Tax Period column. The item clears as soon as a period is stored.',
    passedLabel: null,
    test: (a) =>
      a.taxTreatment === S11E && !(num(a.taxPeriod) && a.taxPeriod > 0) ? `Write-off period defaulted to ${defaultWriteOffPeriod(a.assetClass)} years — never confirmed` : null,
  },
  {
    id: 's12c-new-or-used-defaulted',
    severity: 'review',
    category: 'tax',
    title: 'S12C new/used election defaulted to used, not confirmed',
    explanation:
      "These assets claim Section 12C over the USED write-off profile (20% x 5) because the new-or-used election was never answered. The allowance is calculated on that default. An absent stored election is the 'defaulted' marker; an answered election is always stored on the asset — new plant would instead write off 40/20/20/20.",
    recommendedAction:
      'Confirm the condition at acquisition on each asset in the Edit form, or re-import with a New or Used column. The item clears as soon as an election is stored. Where the plant was genuinely new or unused, confirming it accelerates the first-year allowance from 20% to 40%.',
    passedLabel: null,
    test: (a) =>
      a.taxTreatment === S12C && (a.s12cNewOrUnused === undefined || a.s12cNewOrUnused === null)
        ? 'New/used election never answered — allowance defaulted to the used profile (20% x 5)'
        : null,
  },
  {
    id: 's11o-life-exceeds-10',
    severity: 'review',
    category: 'tax',
    title: 'S11(o) scrapping allowance claimed with useful life over 10 years',
    explanation:
      "These disposed assets yield a positive Section 11(o) scrapping allowance while the expected useful life appears to exceed 10 years. The allowance still computes — the user's election governs — but s11(o) normally bars a scrapping allowance when expected useful life exceeds 10 years.",
    recommendedAction: 'Confirm the claim applies under s11(o), or reverse and re-dispose with the election declined if the allowance should not be claimed.',
    passedLabel: null,
    includesDisposed: true,
    test: (a, c) => {
      if (!a.disposed || !a.disposalDate || !c.fyEndMonth) return null;
      const life = num(a.taxPeriod) ? a.taxPeriod : a.usefulLife;
      if (!(num(life) && life > 10)) return null;
      return disposalTaxResult(a, a.disposalDate, a.proceeds ?? 0, c.fyEndMonth).scrappingAllowance > 0
        ? 'expected useful life appears to exceed 10 years, which per s11(o) normally bars a scrapping allowance — confirm the claim applies.'
        : null;
    },
  },
  {
    id: 'leasehold-missing-lease-term',
    severity: 'review',
    category: 'tax',
    title: 'Leasehold Improvements missing lease term',
    explanation:
      'Lease term (years) is not captured. Book depreciation falls back to the useful life alone (without the shorter-of-lease-term cap), and the Section 11(g) tax allowance cannot be calculated until the lease term is set.',
    recommendedAction: 'Add the lease term (years) for this asset.',
    passedLabel: null,
    test: (a) => (a.assetClass === LEASEHOLD_IMPROVEMENTS && !(num(a.leaseTermYears) && a.leaseTermYears > 0) ? 'Lease term (years) not captured' : null),
  },
  {
    id: 'missing-tax-base',
    severity: 'review',
    category: 'deferred-tax',
    title: 'Missing tax base inputs',
    explanation: 'The deferred tax gate holds until these are supplied, or until the take-on population is covered by a deferral election.',
    recommendedAction: 'Review tax inputs.',
    passedLabel: null,
    test: (a) =>
      known(a) && attractsTax(a.assetClass) && taxStatusOf(a) === 'unconfirmed' && !!a.takeOnDate && !num(a.takeOnAccTaxAllowances)
        ? 'Take-on accumulated tax allowances not provided'
        : null,
  },
];

function carryingAmount(asset: Asset, context: HealthContext): number | null {
  if (asset.disposed || !num(asset.cost) || !context.fyEndMonth || context.reportFyYear === null || !known(asset)) return null;
  if (!depreciates(asset.assetClass)) return roundToCents(asset.cost);
  const start = depreciationStartDate(asset);
  if (!start || !ISO.test(start)) return null;
  return roundToCents(carryingAmountAtFyEnd(asset, context.fyEndMonth, context.reportFyYear, context.convention));
}

export function evaluateRegisterHealth(assets: readonly Asset[], context: HealthContext): HealthResult {
  const amounts = new Map<string, number | null>();
  const amountOf = (asset: Asset) => {
    if (!amounts.has(asset.code)) amounts.set(asset.code, carryingAmount(asset, context));
    return amounts.get(asset.code)!;
  };
  const criticalIssues: HealthIssue[] = [];
  const reviewIssues: HealthIssue[] = [];
  const passedChecks: string[] = [];
  for (const check of HEALTH_CHECKS) {
    const rows: HealthRow[] = [];
    for (const asset of assets) {
      if (asset.disposed && !check.includesDisposed) continue;
      const reason = check.test(asset, context);
      if (reason === null) continue;
      rows.push({ code: asset.code, name: asset.name, assetClass: asset.assetClass, carryingAmount: amountOf(asset), reason });
    }
    if (rows.length === 0) {
      if (check.passedLabel) passedChecks.push(check.passedLabel);
      continue;
    }
    const issue: HealthIssue = {
      id: check.id,
      severity: check.severity,
      title: check.title,
      explanation: check.explanation,
      recommendedAction: check.recommendedAction,
      assetIds: rows.map((r) => r.code),
      assets: rows,
      count: rows.length,
      category: check.category,
    };
    (check.severity === 'critical' ? criticalIssues : reviewIssues).push(issue);
  }
  const totalCritical = criticalIssues.reduce((sum, i) => sum + i.count, 0);
  const totalReview = reviewIssues.reduce((sum, i) => sum + i.count, 0);
  return {
    status: totalCritical > 0 ? 'attention' : totalReview > 0 ? 'review' : 'passed',
    criticalIssues,
    reviewIssues,
    passedChecks,
    totalCritical,
    totalReview,
    carryingAmountDateLabel: context.fyEndMonth && context.reportFyYear !== null ? fyLabel(context.reportFyYear, context.fyEndMonth) : null,
  };
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export function healthStatusText(result: HealthResult): string {
  if (result.status === 'passed') return 'Tolvar Checks Passed';
  if (result.status === 'review') return `Review Recommended · ${plural(result.totalReview, 'review item')}`;
  return `Attention Required · ${result.totalCritical} critical${result.totalReview > 0 ? ` · ${result.totalReview} review` : ''}`;
}

export const ROWS_PER_ISSUE = 100;

export function moreRowsText(count: number): string | null {
  const more = count - ROWS_PER_ISSUE;
  return more > 0 ? `… and ${more} more asset${more === 1 ? '' : 's'} with this issue.` : null;
}
