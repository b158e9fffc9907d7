// "Detail — Decisions": every decision behind the clean workbook, with its source, in
// a fixed order: the user's decisions first, then what Tolvar recorded while writing.
import type { StagedRow } from '../stagedRow.ts';
import type {
  AnomalyDecisionView, DepreciationTreatmentOverrideView, IssueAcknowledgementView, MappingOverrideView, RowClassDecisionView,
  SheetClassDecisionView, SourceClassDecisionView,
} from './decisionViews.ts';
import { anomalyReasonLabel } from '../anomalies.ts';
import type { DisposalPairView } from '../disposalPairView.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { moneyText } from './reviewSheetLayout.ts';

export interface DecisionRow {
  decisionType: string;
  sheetName: string;
  field: string;
  sourceColumn: string;
  action: string;
  note: string;
}

export interface ClampDecision {
  rowId: string;
  sourceSheet: string;
  sourceRow: number;
  sourceValue: number;
  adoptedValue: number;
  reason: 'within shared tolerance';
}

export interface DecisionInputs {
  rows: readonly StagedRow[];
  depreciationTreatmentOverrides: readonly DepreciationTreatmentOverrideView[];
  mappingOverrides: readonly MappingOverrideView[];
  sheetClassDecisions: readonly SheetClassDecisionView[];
  sourceClassDecisions: readonly SourceClassDecisionView[];
  rowClassDecisions: readonly RowClassDecisionView[];
  pairViews: readonly DisposalPairView[];
  issueGroups: readonly IssueGroup[];
  issueAcknowledgements: readonly IssueAcknowledgementView[];
  anomalyDecisions: readonly AnomalyDecisionView[];
  clamps: readonly ClampDecision[];
  /** Ids of the rows written to class sheets. */
  writtenRowIds: ReadonlySet<string>;
  confirmedTakeOnDate?: string;
  financialDerivationNotes: readonly string[];
}

const column = (index: number | null | undefined) => (typeof index === 'number' ? `Column ${index + 1}` : '');
const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;
const row = (decisionType: string, sheetName: string, field: string, sourceColumn: string, action: string, note = ''): DecisionRow => ({
  decisionType, sheetName, field, sourceColumn, action, note,
});

const TREATMENT_ACTIONS = {
  convert_rate_to_life: 'Dep rate converted to useful life (100 ÷ rate)',
  use_column: 'Selected column used for useful life',
  leave_blank: 'Useful life left blank',
} as const;

/** The decision text of a sheet class decision. */
export function sheetDecisionText(decision: SheetClassDecisionView): string {
  switch (decision.action) {
    case 'map_to_existing':
      return `Mapped sheet to existing Tolvar class (${decision.targetClass ?? ''})`;
    case 'create_custom':
      return `Created custom asset class (${decision.customClassName || decision.suggestedName || decision.sheetName})`;
    case 'exclude_sheet':
      return 'Excluded sheet from Smart Import';
    case 'keep_mapping': {
      const matched = decision.matchedClass ?? decision.targetClass;
      return matched ? `Kept Tolvar's sheet-name mapping (${matched})` : "Kept Tolvar's sheet-name mapping";
    }
    default:
      return 'Pending class decision';
  }
}

function sourceDecisionAction(decision: SourceClassDecisionView): string {
  if (decision.action === 'exclude_rows') return `Excluded source class (${decision.sourceLabel})`;
  if (decision.action === 'create_custom') return `Created custom asset class (${decision.customClassName || decision.sourceLabel})`;
  return `Mapped source class to existing Tolvar class (${decision.targetClass ?? ''})`;
}

const COMPLETION_ACTIONS: Record<string, string> = {
  explicit_zero_rate: 'Marked depreciation complete at take-on from explicit source depreciation rate 0.',
  accumulated_depreciation_equals_cost: 'Marked depreciation complete at take-on because accumulated depreciation equals cost.',
  zero_periodic_depreciation_charges: 'Marked depreciation complete at take-on after accountant acceptance of source-register completion evidence.',
  nominal_life_before_shared_source_period: 'Marked depreciation complete at take-on after accountant acceptance of source-register completion evidence.',
  existing_marker: 'Retained the source declaration that depreciation was complete at take-on.',
};

function completionRows(inputs: DecisionInputs): DecisionRow[] {
  const clamped = new Set(inputs.clamps.map((clamp) => clamp.rowId));
  const out: DecisionRow[] = [];
  for (const staged of inputs.rows) {
    const evidence = staged.depreciationCompletionEvidence;
    if (!evidence || !staged.values.depreciationCompleteAtTakeOn || evidence.outcome === 'suggested') continue;
    const action = evidence.mode === 'accumulated_depreciation_overshoot_clamped'
      ? clamped.has(staged.id)
        ? 'Marked depreciation complete at take-on because accumulated depreciation was adopted at cost within shared tolerance (R0.005).'
        : 'Marked depreciation complete at take-on from an accumulated-depreciation overshoot within shared tolerance (R0.005); no value was adopted because the row was not exported.'
      : COMPLETION_ACTIONS[evidence.mode] ?? COMPLETION_ACTIONS.existing_marker!;
    const parts = [`Source row ${evidence.sourceRow}`, `${evidence.sourceHeader}: ${evidence.sourceValue}`];
    if (evidence.sourcePeriodStart) parts.push(`source period ${evidence.sourcePeriodStart} to ${evidence.sourcePeriodEnd ?? 'unknown'}`);
    if (evidence.nominalLifeEndDate) parts.push(`nominal life end ${evidence.nominalLifeEndDate}`);
    parts.push(inputs.writtenRowIds.has(staged.id) ? 'Recorded in the exported clean template' : 'Staging decision only; the row was not written to a class sheet');
    out.push(row('depreciation_complete_at_take_on', staged.sourceSheet, 'depreciationCompleteAtTakeOn',
      `${evidence.sourceHeader} (source row ${evidence.sourceRow})`, action, `${parts.join('; ')}.`));
  }
  return out;
}

export function decisionRows(inputs: DecisionInputs): DecisionRow[] {
  const out: DecisionRow[] = [];
  for (const d of inputs.depreciationTreatmentOverrides) {
    out.push(row('Depreciation treatment', d.sheetName, 'Useful Life (years)', column(d.columnIndex), TREATMENT_ACTIONS[d.treatment]));
  }
  for (const d of inputs.mappingOverrides) {
    out.push(row('Column mapping override', d.sheetName, d.field, column(d.columnIndex),
      d.columnIndex === null ? `Mapping cleared for ${d.field}` : `${column(d.columnIndex)} used as ${d.field}`));
  }
  for (const d of inputs.sheetClassDecisions) {
    if (d.action === 'pending') continue;
    out.push(row('Sheet class decision', d.sheetName, '', '', sheetDecisionText(d), `Suggested from sheet tab: ${d.suggestedName ?? d.sheetName}`));
  }
  for (const d of inputs.sourceClassDecisions) out.push(row('Source class decision', d.sheetName, d.sourceLabel, '', sourceDecisionAction(d)));
  const byId = new Map(inputs.rows.map((staged) => [staged.id, staged]));
  for (const d of inputs.rowClassDecisions) {
    // Row ids are "{sheet}_{n}"; the row itself is read when it is at hand.
    const staged = byId.get(d.rowId);
    const cut = d.rowId.lastIndexOf('_');
    const sheet = staged?.sourceSheet ?? d.rowId.slice(0, cut);
    const sourceRow = staged?.sourceRow ?? d.rowId.slice(cut + 1);
    out.push(row('Row class confirmation', sheet, 'Asset class', `Source row ${sourceRow}`, `Confirmed as ${d.assetClass}`,
      d.scope === 'bulk' ? `Bulk confirmation (${d.rowId})` : `Single-row confirmation (${d.rowId})`));
  }
  for (const pair of inputs.pairViews) {
    const code = pair.assetCode ? ` (${pair.assetCode})` : '';
    if (pair.status === 'confirmed_disposal') {
      out.push(row('Disposal confirmed', pair.sourceSheet, '', '', `Confirmed as disposal${code}`, pair.matchReasons.join('; ')));
    } else if (pair.status === 'unresolved') {
      out.push(row('Disposal left unresolved', pair.sourceSheet, '', '', `Unresolved - accountant review required${code}`,
        `Net cost ${moneyText(pair.netCostEffect)}; not imported as active assets; exported to Smart Import Disposals.`));
    }
  }
  const items = new Map(inputs.issueGroups.map((item) => [item.id, item]));
  for (const ack of inputs.issueAcknowledgements) {
    const item = items.get(ack.issueGroupId);
    if (!item) continue;
    out.push(row('Review decision', item.sheetName ?? '', '', '', ack.decision ?? 'Accepted / reviewed', `${item.title} (${plural(item.affectedRowCount, 'row')})`));
  }
  const moved = new Map<string, { count: number; label: string }>();
  for (const d of inputs.anomalyDecisions) {
    const entry = moved.get(d.reason) ?? { count: 0, label: anomalyReasonLabel(d.reason) };
    entry.count++;
    moved.set(d.reason, entry);
  }
  for (const { count, label } of moved.values()) {
    out.push(row('Moved to Smart Import Anomalies', '', '', '', `${plural(count, 'row')} moved to the Anomaly List (${label})`,
      'Rows were kept out of the clean class sheets, not deleted. See the Smart Import Anomalies sheet.'));
  }
  out.push(...completionRows(inputs));
  for (const clamp of inputs.clamps) {
    out.push(row('accumulated_depreciation_clamp', clamp.sourceSheet, 'accDepreciationAtTakeOn', `Source row ${clamp.sourceRow}`,
      `Accumulated depreciation source value R${String(clamp.sourceValue)} was adopted as R${String(clamp.adoptedValue)} within shared tolerance (R0.005).`,
      'Ruling 2026-07-31: accumulated-depreciation overshoot was within shared tolerance and adopted at cost.'));
  }
  for (const staged of inputs.rows) {
    const years = staged.values.leaseTermYears;
    if (years === undefined || !staged.values.smartCleanerDecision?.startsWith('reviewed_lease_term_years:')) continue;
    out.push(row('reviewed_lease_term', staged.sourceSheet, 'leaseTermYears', '',
      `Reviewed lease term of ${years} years applied to ${staged.values.referenceCode || staged.id}.`, 'Explicit accountant review; lease term was not inferred from useful life.'));
  }
  if (inputs.confirmedTakeOnDate) {
    out.push(row('take_on_date', '', 'takeOnDate', '', `Applied confirmed take-on date ${inputs.confirmedTakeOnDate} to every exported active asset.`,
      'Cost, accumulated depreciation and carrying values apply at this date.'));
  }
  const conversions = new Set<string>();
  for (const staged of inputs.rows) {
    const p = staged.values.depreciationProvenance;
    if (!p) continue;
    const key = [staged.sourceSheet, p.sourceHeader, p.sourceValue, p.convertedUsefulLife].join('\u0000');
    if (conversions.has(key)) continue;
    conversions.add(key);
    out.push(row('depreciation_conversion_provenance', staged.sourceSheet, 'usefulLife', p.sourceHeader,
      `${p.sourceValue} interpreted as annual percentage rate and converted once to ${p.convertedUsefulLife} years`,
      'Converted value carries provenance and is not offered for a second conversion.'));
  }
  for (const note of inputs.financialDerivationNotes.slice(0, 50)) {
    out.push(row('financial_derivation', '', 'takeOnBalances', '', note, 'Minor rounding / derived take-on field within documented tolerance.'));
  }
  return out;
}

export const DECISION_HEADERS = ['Decision Type', 'Sheet', 'Field', 'Source Column', 'Action', 'Note'];
export const DECISION_WIDTHS = [26, 24, 20, 16, 45, 40];

export const decisionCells = (d: DecisionRow): string[] => [d.decisionType, d.sheetName, d.field, d.sourceColumn, d.action, d.note];
