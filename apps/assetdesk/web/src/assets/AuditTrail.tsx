// An asset's change history, newest first.
import type { ChangeEntry } from '../model/asset.ts';
import { formatMoney } from '../model/money.ts';
import { displayDate } from '../lib/qrLabel.ts';

const LABELS: Record<string, string> = {
  created: 'Asset Created',
  disposal: 'Disposed',
  disposal_reversed: 'Disposal Reversed',
  estimate_change: 'IAS 8 Estimate Change',
  tax_attestation: 'S11(g) Tax Attestation',
  name: 'Asset Name',
  location: 'Location',
  supplier: 'Supplier',
  purchaseDate: 'Purchase Date',
  availableForUseDate: 'Available for Use Date',
  cost: 'Purchase Cost',
  residualValue: 'Residual Value',
  usefulLife: 'Useful Life',
  serial: 'Serial / Asset Tag',
  taxTreatment: 'Tax Treatment',
  taxPeriod: 'Tax Write-off Period',
  taxUnconfirmed: 'Tax Unconfirmed',
  noAllowanceDeclared: 'No Tax Allowance Applies',
  taxCost: 'Tax Cost',
  taxDeferralExcluded: 'Excluded by Take-on Deferral Election',
  depreciationCompleteAtTakeOn: 'Depreciation Complete at Take-on',
  wipNotInUse: 'WIP Status',
  isLeased: 'Leased',
  leaseContractNumber: 'Lease Contract No.',
  leaseTermYears: 'Lease Term (years)',
  takeOnDate: 'Take-on Date',
  takeOnAccDepreciation: 'Take-on Acc. Depreciation',
  takeOnCarryingAmount: 'Take-on Carrying Amount',
  takeOnAccTaxAllowances: 'Take-on Acc. Tax Allowances',
};
const EVENTS = new Set(['created', 'disposal', 'disposal_reversed', 'estimate_change', 'tax_attestation']);
const AMOUNTS = new Set(['cost', 'residualValue', 'takeOnAccDepreciation', 'takeOnCarryingAmount', 'takeOnAccTaxAllowances', 'proceeds', 'profitLoss', 'taxCost']);
const DATES = new Set(['purchaseDate', 'availableForUseDate', 'takeOnDate', 'disposalDate', 'estimateChangeDate']);
const FLAGS = new Set(['disposed', 'wipNotInUse', 'taxUnconfirmed', 'isLeased', 'noAllowanceDeclared', 'depreciationCompleteAtTakeOn']);
const YEARS = new Set(['usefulLife', 'taxPeriod', 'leaseTermYears']);

export function fieldLabel(field: string): string {
  return LABELS[field] ?? field.replace(/_/g, ' ').replace(/\b\w/g, (c) => c.toUpperCase());
}

export function valueText(field: string, value: unknown): string {
  if (value === null || value === undefined || value === '') return '—';
  if (AMOUNTS.has(field) && typeof value === 'number') return formatMoney(value);
  if (DATES.has(field) && typeof value === 'string') return displayDate(value);
  if (FLAGS.has(field)) return value === true ? 'Yes' : 'No';
  if (YEARS.has(field) && typeof value === 'number') return `${value} ${value === 1 ? 'yr' : 'yrs'}`;
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

export function AuditTrail({ history }: { history: readonly ChangeEntry[] }) {
  if (history.length === 0)
    return (
      <div className="text-center">
        <p className="font-bold">No change history yet</p>
        <p className="adk-muted text-sm">Edits you save will appear here.</p>
      </div>
    );
  return (
    <div>
      <ol className="space-y-3" data-testid="audit-trail">
        {[...history].reverse().map((entry, index) => (
          <li key={index} className="border-b border-[var(--adk-line)] pb-2">
            <div className="flex justify-between gap-2">
              <span className="font-semibold">{fieldLabel(entry.field)}</span>
              <span className="adk-muted adk-mono text-xs">{entry.timestamp}</span>
            </div>
            {!EVENTS.has(entry.field) && (
              <p className="text-sm">
                <s className="adk-muted">{valueText(entry.field, entry.oldValue)}</s> → {valueText(entry.field, entry.newValue)}
              </p>
            )}
            {entry.reason && <p className="adk-muted text-sm">{entry.field === 'tax_attestation' ? entry.reason : `Note: ${entry.reason}`}</p>}
          </li>
        ))}
      </ol>
      <p className="adk-muted mt-2 text-xs">
        {history.length} change record{history.length === 1 ? '' : 's'}
      </p>
    </div>
  );
}
