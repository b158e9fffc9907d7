// The review screen's decisions as operations on the review state: each takes the
// state and one action and gives the next state with the notice to show. Decisions
// are recorded in their lists (a later one for the same key replaces the earlier)
// and the rows are re-derived from all of them; nothing reaches the open register.
import { FINANCIAL_BASIS_LABELS, type DepreciationTreatment, type DepreciationTreatmentOverride, type FinancialBasis } from '../depreciationDecisions.ts';
import { withAnomalyDecisions, withPairOverrides, type AnomalyReason, type DisposalPairOverride } from '../disposalDecisions.ts';
import type { RowClassDecision, SheetClassDecision, SourceClassDecision } from '../classDecisions.ts';
import type { IssueAcknowledgement } from '../issueGroup.ts';
import { excludeLoneContraRows } from '../loneContras.ts';
import { applyMappingOverridesToMappings, type MappingOverride } from '../mappingOverrides.ts';
import * as XLSX from 'xlsx';
import type { StagedRow } from '../stagedRow.ts';
import type { LifeChange } from '../suspiciousLives.ts';
import { MISSING_DATE_DECISION_TEXTS, MISSING_DATE_NOTICES } from './missingDates.ts';
import { counted, plural } from './plural.ts';
import { rederiveRows } from './rederiveRows.ts';
import type { MissingDateTreatment, ReviewDecisions, ReviewMode, ReviewState, RowFilter } from './reviewState.ts';

export type ReviewAction =
  | { kind: 'set_sheet_included'; sheetName: string; included: boolean }
  | { kind: 'exclude_lone_contras'; title: string }
  | { kind: 'mark_depreciation_complete'; title: string; rowIds: string[] }
  | { kind: 'set_depreciation_treatment'; title: string; sheetName: string; treatment: DepreciationTreatment; columnIndex?: number }
  | { kind: 'convert_all_rates'; sheetNames: string[] }
  | { kind: 'exclude_rows'; title: string; rowIds: string[]; notice?: string; record?: ItemRecord }
  | { kind: 'move_to_anomalies'; title: string; rowIds: string[]; reason: Extract<AnomalyReason, 'missing_purchase_date_moved' | 'zero_value_blank_row'> }
  | { kind: 'set_pair_status'; title: string; override: DisposalPairOverride }
  | { kind: 'set_pair_statuses'; title: string; overrides: DisposalPairOverride[] }
  | { kind: 'toggle_reviewed'; rowId: string }
  | { kind: 'sheet_class_decision'; decision: SheetClassDecision }
  | { kind: 'source_class_decision'; decision: SourceClassDecision }
  | { kind: 'keep_register_names' }
  | { kind: 'mapping_override'; override: MappingOverride; fieldLabel: string }
  | { kind: 'confirm_row_classes'; choices: { rowId: string; assetClass: string }[] }
  | { kind: 'bulk_class'; title: string; rowIds: string[]; assetClass: string; residualValueZero: boolean; record?: ItemRecord }
  | { kind: 'acknowledge'; item: ItemRef; decision: string; notice: string }
  | { kind: 'ignore_all'; items: ItemRef[] }
  | { kind: 'ignore_one'; item: ItemRef }
  | { kind: 'accept_all'; items: ItemRef[] }
  | { kind: 'view_rows'; rowIds: string[]; markReviewed: boolean }
  | { kind: 'convert_lives'; title: string; assetClass: string; changes: LifeChange[]; record?: ItemRecord }
  | { kind: 'use_reference_as_description'; title: string; rowIds: string[]; record?: ItemRecord }
  | { kind: 'use_adjacent_label_as_description'; title: string; rowIds: string[]; record?: ItemRecord }
  | { kind: 'missing_date_decision'; item: ItemRef; treatment: MissingDateTreatment; notice?: string }
  | { kind: 'apply_financial_basis'; title: string; rowIds: string[]; basis: FinancialBasis; items: ItemRef[] }
  | { kind: 'mark_reviewed'; item: ItemRef; descriptionQuality: boolean }
  | { kind: 'set_filter'; filter: RowFilter }
  | { kind: 'clear_focus' }
  | { kind: 'set_mode'; mode: ReviewMode }
  | { kind: 'open_issue'; issueId: string | null };

/** What a decision needs of a review item. */
export interface ItemRef {
  id: string;
  title: string;
  rowIds: string[];
}

/** The acknowledgement a decision records on its item for the audit trail. */
export interface ItemRecord {
  item: ItemRef;
  decision: string;
}

export interface ActionResult {
  state: ReviewState;
  /** "" when the action shows no notice. */
  notice: string;
}

export const TREATMENT_EFFECTS: Readonly<Record<DepreciationTreatment, string>> = {
  convert_rate_to_life: 'Dep rate will be converted to useful life',
  use_column: 'Selected column will be used for useful life',
  leave_blank: 'Useful life will be left blank',
};

/** What the audit trail records of a life conversion. */
export function lifeConversionText(count: number, assetClass: string, reading: LifeChange['reading']): string {
  return reading === 'rate'
    ? `Converted ${count} ${assetClass} rate-like ${counted(count, 'value')} to useful life (100 / rate)`
    : `Converted ${count} ${assetClass} month-based ${counted(count, 'value')} to useful life (months / 12)`;
}

export const REFERENCE_AS_DESCRIPTION = 'Used asset reference/code as the description (accepted advisory warning)';
export const ADJACENT_LABEL_AS_DESCRIPTION = 'Used the name written above each row as the description';

/** The rows of `rowIds` whose description is replaced by `pick`, where it gives one. */
function withDescriptions(rows: readonly StagedRow[], rowIds: readonly string[], pick: (row: StagedRow) => string | undefined): StagedRow[] {
  const ids = new Set(rowIds);
  return rows.map((row) => {
    const description = ids.has(row.id) ? pick(row)?.trim() : undefined;
    return description ? { ...row, assetDescription: description, values: { ...row.values, description } } : row;
  });
}

export const EXCLUDED_FROM_ACTIVE_IMPORT = 'Excluded these rows from active import';
export const KEPT_DESCRIPTIONS = 'Kept descriptions as shown (accepted advisory warning; rows remain export eligible)';
export const KEPT_USEFUL_LIVES = 'Kept these useful lives as calculated (accepted advisory warning; rows remain export eligible)';
export const acceptedWarningText = (title: string): string => `Accepted warning and included assets: ${title}`;
export const keptOutText = (title: string): string => `Accepted warning and kept the rows out of active assets: ${title}`;
export const keptOutNotice = (title: string): string => `${title}: accepted. These rows stay out of the active assets.`;
export const acceptedNotice = (title: string): string => `${title}: accepted. These rows remain export eligible.`;

export const EXCLUDED_BY_ACCOUNTANT = 'Excluded from the clean template by the accountant.';

/** The sheets in scan order: those of the stash first, then any other sheet of the rows. */
function sheetOrder(state: ReviewState): string[] {
  const order = Object.keys(state.rowsBySheet);
  for (const row of state.rows) if (!order.includes(row.sourceSheet)) order.push(row.sourceSheet);
  return order;
}

/** The decisions recorded and applied to the rows; the Reviewed ticks stay as the user left them. */
function withDecisions(state: ReviewState, decisions: ReviewDecisions, rows: readonly StagedRow[] = state.rows): ReviewState {
  return { ...state, decisions, rows: rederiveRows(rows, state.sheetMappings, decisions, false) };
}

/** The decisions recorded and the rows re-derived: exactly the ready rows end up reviewed. */
function rederived(state: ReviewState, decisions: ReviewDecisions): ReviewState {
  return { ...state, decisions, rows: rederiveRows(state.rows, state.sheetMappings, decisions, true) };
}

/** The acknowledgements with each of `added` replacing the earlier one of its item. */
function withAcknowledgements(state: ReviewState, added: readonly IssueAcknowledgement[]): ReviewState {
  const ids = new Set(added.map((acknowledgement) => acknowledgement.issueGroupId));
  const acknowledgements = [...state.decisions.acknowledgements.filter((earlier) => !ids.has(earlier.issueGroupId)), ...added];
  return { ...state, decisions: { ...state.decisions, acknowledgements } };
}

/** The state with the decision's acknowledgement recorded, when it gives one; no row changes. */
const recorded = (state: ReviewState, record: ItemRecord | undefined): ReviewState =>
  (record ? withAcknowledgements(state, [{ issueGroupId: record.item.id, decision: record.decision, rowIds: [...record.item.rowIds] }]) : state);

/** The given rows marked reviewed where they may be. */
function reviewedRows(rows: readonly StagedRow[], rowIds: readonly string[]): StagedRow[] {
  const ids = new Set(rowIds);
  return rows.map((row) => (ids.has(row.id) && canMarkReviewed(row) && !row.reviewedForExport ? { ...row, reviewedForExport: true } : row));
}

export const KEEP_REGISTER_NAMES_NOTICE = 'Source classes mirrored — every sheet keeps its own tab name as its class.';

/** One decision per row: scope "row" for a single row, "bulk" when several were confirmed together. */
export function rowClassDecisions(choices: readonly { rowId: string; assetClass: string }[], residualValueZero = false): RowClassDecision[] {
  const scope = choices.length === 1 ? 'row' : 'bulk';
  return choices.map((choice) => ({ rowId: choice.rowId, assetClass: choice.assetClass, scope, ...(residualValueZero ? { residualValueZero } : {}) }));
}

function withRowClasses(state: ReviewState, decisions: readonly RowClassDecision[]): ReviewState {
  const ids = new Set(decisions.map((decision) => decision.rowId));
  const rowClassDecisions = [...state.decisions.rowClassDecisions.filter((decision) => !ids.has(decision.rowId)), ...decisions];
  return withDecisions(state, { ...state.decisions, rowClassDecisions });
}

/** Every pending or kept sheet decision becomes "create_custom" with its suggested name. */
function keepRegisterNames(decisions: readonly SheetClassDecision[]): SheetClassDecision[] {
  return decisions.map((decision) => (decision.action === 'pending' || decision.action === 'keep_mapping'
    ? { sheetName: decision.sheetName, action: 'create_custom', customClassName: decision.suggestedName, suggestedName: decision.suggestedName }
    : decision));
}

/** The notice shown, the affected rows in focus, the filter on all rows and the dialog closed. */
function focused(state: ReviewState, notice: string, rowIds: readonly string[]): ActionResult {
  return { state: { ...state, view: { ...state.view, notice, focus: [...rowIds], filter: 'all', openIssueId: null } }, notice };
}

/** The notice shown; focus, filter and dialog as they were. */
function noticed(state: ReviewState, notice: string): ActionResult {
  return { state: { ...state, view: { ...state.view, notice } }, notice };
}

function viewed(state: ReviewState, change: Partial<ReviewState['view']>): ActionResult {
  return { state: { ...state, view: { ...state.view, ...change } }, notice: '' };
}

function setSheetIncluded(state: ReviewState, sheetName: string, included: boolean): ActionResult {
  const isExcluded = state.excludedSheets.includes(sheetName);
  if (included !== isExcluded) return { state, notice: '' };
  if (!included) {
    const leaving = state.rows.filter((row) => row.sourceSheet === sheetName);
    return {
      state: {
        ...state,
        rows: state.rows.filter((row) => row.sourceSheet !== sheetName),
        rowsBySheet: { ...state.rowsBySheet, [sheetName]: leaving },
        excludedSheets: [...state.excludedSheets, sheetName],
      },
      notice: '',
    };
  }
  const returning = rederiveRows(state.rowsBySheet[sheetName] ?? [], state.sheetMappings, state.decisions, true);
  const bySheet = new Map<string, StagedRow[]>();
  for (const row of [...state.rows, ...returning]) {
    const list = bySheet.get(row.sourceSheet);
    if (list) list.push(row);
    else bySheet.set(row.sourceSheet, [row]);
  }
  const rows = sheetOrder(state).flatMap((sheet) => bySheet.get(sheet) ?? []);
  return { state: { ...state, rows, excludedSheets: state.excludedSheets.filter((name) => name !== sheetName) }, notice: '' };
}

function treatmentOverride(sheetName: string, treatment: DepreciationTreatment, columnIndex?: number): DepreciationTreatmentOverride {
  return columnIndex === undefined ? { sheetName, treatment } : { sheetName, treatment, columnIndex };
}

/** New treatments replace those of their sheets; lives converted earlier on those sheets give way to them. */
function withTreatments(state: ReviewState, overrides: readonly DepreciationTreatmentOverride[]): ReviewDecisions {
  const sheets = new Set(overrides.map((override) => override.sheetName));
  const onSheets = new Set(state.rows.filter((row) => sheets.has(row.sourceSheet)).map((row) => row.id));
  return {
    ...state.decisions,
    treatmentOverrides: [...state.decisions.treatmentOverrides.filter((override) => !sheets.has(override.sheetName)), ...overrides],
    lifeChanges: state.decisions.lifeChanges.filter((change) => !onSheets.has(change.rowId)),
  };
}

/** The rows excluded; a class confirmed on them earlier no longer brings them back. */
function excludeRows(state: ReviewState, rowIds: readonly string[]): ReviewState {
  const ids = new Set(rowIds);
  const rowClassDecisions = state.decisions.rowClassDecisions.filter((decision) => !ids.has(decision.rowId));
  return withDecisions(state, { ...state.decisions, rowClassDecisions }, excludedRows(state.rows, rowIds));
}

function excludedRows(rows: readonly StagedRow[], rowIds: readonly string[]): StagedRow[] {
  const ids = new Set(rowIds);
  return rows.map((row) => (ids.has(row.id)
    ? { ...row, status: 'excluded', needsReview: false, reviewedForExport: false, reviewReason: row.reviewReason || EXCLUDED_BY_ACCOUNTANT }
    : row));
}

const sheetRowIds = (state: ReviewState, sheets: ReadonlySet<string>) =>
  state.rows.filter((row) => sheets.has(row.sourceSheet) && row.rowType === 'asset').map((row) => row.id);

/** Only a ready row with a class that is not the negative side of a pair can be marked reviewed. */
export const canMarkReviewed = (row: StagedRow): boolean =>
  row.status === 'ready' && (row.detectedClass ?? row.suggestedClass) !== null && row.disposalPairRole !== 'negative';

export function applyReviewAction(state: ReviewState, action: ReviewAction): ActionResult {
  switch (action.kind) {
    case 'set_sheet_included':
      return setSheetIncluded(state, action.sheetName, action.included);
    case 'exclude_lone_contras': {
      const rows = excludeLoneContraRows(state.rows);
      const changed = rows.filter((row, index) => row !== state.rows[index]).map((row) => row.id);
      return focused(withDecisions(state, state.decisions, rows),
        `${action.title}: lone contra rows excluded as reconciling items — each is named on the Import Summary with its amount.`, changed);
    }
    case 'mark_depreciation_complete': {
      const marked = new Set(action.rowIds);
      const completionDecisions = [
        ...state.decisions.completionDecisions.filter((decision) => !marked.has(decision.rowId)),
        ...action.rowIds.map((rowId) => ({ rowId, decision: 'mark_depreciation_complete' as const })),
      ];
      return focused(withDecisions(state, { ...state.decisions, completionDecisions }),
        `${action.title}: ${plural(action.rowIds.length, 'row')} marked depreciation complete at take-on. The row-level decision will be recorded in the clean template.`,
        action.rowIds);
    }
    case 'set_depreciation_treatment': {
      const next = withDecisions(state, withTreatments(state, [treatmentOverride(action.sheetName, action.treatment, action.columnIndex)]));
      return focused(next, `${action.title}: ${TREATMENT_EFFECTS[action.treatment]} for ${action.sheetName}.`, sheetRowIds(next, new Set([action.sheetName])));
    }
    case 'convert_all_rates': {
      const sheets = [...new Set(action.sheetNames)];
      const next = withDecisions(state, withTreatments(state, sheets.map((sheet) => treatmentOverride(sheet, 'convert_rate_to_life'))));
      return focused(next, `Converted depreciation rate to useful life on ${plural(sheets.length, 'sheet')}.`, sheetRowIds(next, new Set(sheets)));
    }
    case 'exclude_rows':
      return focused(recorded(excludeRows(state, action.rowIds), action.record),
        action.notice ?? `${action.title}: ${plural(action.rowIds.length, 'row')} excluded from the clean template.`, action.rowIds);
    case 'move_to_anomalies': {
      const anomalyDecisions = withAnomalyDecisions(state.decisions.anomalyDecisions,
        action.rowIds.map((rowId) => ({ rowId, reason: action.reason, note: action.title })));
      return focused(withDecisions(state, { ...state.decisions, anomalyDecisions }),
        `${action.title}: ${plural(action.rowIds.length, 'row')} moved to the Smart Import Anomalies report. Nothing was deleted — the rows stay traceable with their source sheet and values.`,
        action.rowIds);
    }
    case 'set_pair_status': {
      const pairOverrides = withPairOverrides(state.decisions.pairOverrides, [action.override]);
      return noticed(withDecisions(state, { ...state.decisions, pairOverrides }),
        `${action.title}: pair marked as ${action.override.status.replaceAll('_', ' ')}.`);
    }
    case 'set_pair_statuses': {
      const pairOverrides = withPairOverrides(state.decisions.pairOverrides, action.overrides);
      return noticed(withDecisions(state, { ...state.decisions, pairOverrides }),
        `${action.title}: ${plural(new Set(action.overrides.map((override) => override.pairId)).size, 'pair')} updated for disposal review export.`);
    }
    case 'view_rows':
      return focused({ ...state, rows: action.markReviewed ? reviewedRows(state.rows, action.rowIds) : state.rows }, '', action.rowIds);
    case 'convert_lives': {
      const changed = new Set(action.changes.map((change) => change.rowId));
      const lifeChanges = [...state.decisions.lifeChanges.filter((change) => !changed.has(change.rowId)), ...action.changes];
      return focused(recorded(withDecisions(state, { ...state.decisions, lifeChanges }), action.record),
        `${action.title}: converted ${action.changes.length} ${action.assetClass} ${counted(action.changes.length, 'value')} to useful life years. Other classes were not changed.`,
        action.changes.map((change) => change.rowId));
    }
    case 'use_reference_as_description':
      return focused(recorded({ ...state, rows: withDescriptions(state.rows, action.rowIds, (row) => row.values.referenceCode ?? row.assetId) }, action.record),
        `${action.title}: descriptions replaced with asset reference/code where available.`, action.rowIds);
    case 'use_adjacent_label_as_description':
      return focused(recorded({ ...state, rows: withDescriptions(state.rows, action.rowIds, (row) => row.adjacentLabel) }, action.record),
        `${action.title}: descriptions taken from the line above.`, action.rowIds);
    case 'missing_date_decision': {
      const { item, treatment } = action;
      const ids = new Set(item.rowIds);
      const missingDateDecisions = [
        ...state.decisions.missingDateDecisions.filter((decision) => !ids.has(decision.rowId)),
        ...item.rowIds.map((rowId) => ({ rowId, treatment })),
      ];
      const next = recorded(withDecisions(state, { ...state.decisions, missingDateDecisions }), { item, decision: MISSING_DATE_DECISION_TEXTS[treatment] });
      return focused(next, action.notice ?? `${item.title}: ${MISSING_DATE_NOTICES[treatment]}`, item.rowIds);
    }
    case 'apply_financial_basis': {
      const ids = new Set(action.rowIds);
      const financialBases = [
        ...state.decisions.financialBases.filter((decision) => !ids.has(decision.rowId)),
        ...action.rowIds.map((rowId) => ({ rowId, basis: action.basis })),
      ];
      const decision = FINANCIAL_BASIS_LABELS[action.basis];
      const next = withAcknowledgements(withDecisions(state, { ...state.decisions, financialBases }),
        action.items.map((item) => ({ issueGroupId: item.id, decision, rowIds: [...item.rowIds] })));
      return focused(next, `${action.title}: financial basis applied. Rows remain export eligible.`, action.rowIds);
    }
    case 'mark_reviewed': {
      const { item } = action;
      if (action.descriptionQuality) {
        return applyReviewAction(state, {
          kind: 'acknowledge', item, decision: KEPT_DESCRIPTIONS, notice: `${item.title}: descriptions kept as shown. These rows remain export eligible.`,
        });
      }
      return focused({ ...state, rows: reviewedRows(state.rows, item.rowIds) },
        `${item.title} reviewed. Unresolved rows will stay in the Import Summary problem table.`, item.rowIds);
    }
    case 'sheet_class_decision': {
      const { decision } = action;
      const sheetClassDecisions = [...state.decisions.sheetClassDecisions.filter((earlier) => earlier.sheetName !== decision.sheetName), decision];
      let next = rederived(state, { ...state.decisions, sheetClassDecisions });
      if (decision.action === 'exclude_sheet') next = setSheetIncluded(next, decision.sheetName, false).state;
      return noticed(next, decision.action === 'exclude_sheet' ? `${decision.sheetName} excluded from Smart Import.` : `${decision.sheetName} class decision applied.`);
    }
    case 'source_class_decision': {
      const { decision } = action;
      const same = (earlier: SourceClassDecision) => earlier.sheetName === decision.sheetName && earlier.sourceLabel === decision.sourceLabel;
      const sourceClassDecisions = [...state.decisions.sourceClassDecisions.filter((earlier) => !same(earlier)), decision];
      return noticed(rederived(state, { ...state.decisions, sourceClassDecisions }),
        decision.action === 'exclude_rows' ? `${decision.sourceLabel} rows excluded from Smart Import.` : `${decision.sourceLabel} class decision applied.`);
    }
    case 'keep_register_names':
      return noticed(rederived(state, { ...state.decisions, sheetClassDecisions: keepRegisterNames(state.decisions.sheetClassDecisions) }),
        KEEP_REGISTER_NAMES_NOTICE);
    case 'mapping_override': {
      const { override } = action;
      const same = (earlier: MappingOverride) => earlier.sheetName === override.sheetName && earlier.field === override.field;
      const mappingOverrides = [...state.decisions.mappingOverrides.filter((earlier) => !same(earlier)), override];
      const sheetMappings = applyMappingOverridesToMappings(state.sheetMappings, [override], state.rows);
      const next = rederived({ ...state, sheetMappings }, { ...state.decisions, mappingOverrides });
      const checked = next.rows.filter((row) => row.sourceSheet === override.sheetName && row.rowType === 'asset' && row.status !== 'excluded').map((row) => row.id);
      const column = override.columnIndex ?? 0;
      return focused(next,
        `Column ${column + 1} (${XLSX.utils.encode_col(column)}) is now used as ${action.fieldLabel} for ${override.sheetName}. Tolvar rechecked ${plural(checked.length, 'row')}.`,
        checked);
    }
    case 'confirm_row_classes': {
      const decisions = rowClassDecisions(action.choices);
      const notice = decisions.length === 1
        ? `Row assigned to ${decisions[0].assetClass} and recorded in Decisions.`
        : `${decisions.length} rows assigned and recorded separately in Decisions.`;
      return focused(withRowClasses(state, decisions), notice, decisions.map((decision) => decision.rowId));
    }
    case 'bulk_class': {
      const decisions = action.rowIds.map((rowId): RowClassDecision => ({
        rowId, assetClass: action.assetClass, scope: 'bulk', ...(action.residualValueZero ? { residualValueZero: true } : {}),
      }));
      return focused(recorded(withRowClasses(state, decisions), action.record),
        `${action.title}: ${plural(action.rowIds.length, 'row')} assigned to ${action.assetClass} and recorded in Decisions.`, action.rowIds);
    }
    case 'acknowledge': {
      const ids = new Set(action.item.rowIds);
      const acknowledged = withAcknowledgements(state, [{ issueGroupId: action.item.id, decision: action.decision, rowIds: [...action.item.rowIds] }]);
      const rows = acknowledged.rows.map((row) => (ids.has(row.id) && !row.reviewedForExport ? { ...row, reviewedForExport: true } : row));
      return focused({ ...acknowledged, rows }, action.notice, action.item.rowIds);
    }
    case 'ignore_all': {
      const added = action.items.map((item) => ({
        issueGroupId: item.id, decision: `Ignored low/info Smart Import issue group after review (no rows changed, deleted, or merged): ${item.title}`, rowIds: [...item.rowIds],
      }));
      return noticed(withAcknowledgements(state, added),
        `Ignored ${plural(action.items.length, 'low/info issue group')}. No rows were changed, deleted, merged, or excluded — the decision is recorded for the audit trail.`);
    }
    case 'ignore_one':
      return noticed(withAcknowledgements(state, [{ issueGroupId: action.item.id, decision: `Ignored low/info issue group: ${action.item.title}`, rowIds: [...action.item.rowIds] }]),
        `${action.item.title}: ignored. No rows were changed, deleted, merged, or excluded.`);
    case 'accept_all': {
      const added = action.items.map((item) => ({
        issueGroupId: item.id, decision: `Accepted warning — kept as the legacy register states: ${item.title}`, rowIds: [...item.rowIds],
      }));
      return noticed(withAcknowledgements(state, added),
        `Accepted ${plural(action.items.length, 'warning group')} — values stay exactly as the register states. Each acknowledgement is recorded for the audit trail.`);
    }
    case 'set_filter':
      return viewed(state, { filter: action.filter });
    case 'clear_focus':
      return viewed(state, { focus: null });
    case 'set_mode':
      return viewed(state, { mode: action.mode });
    case 'open_issue':
      return viewed(state, { openIssueId: action.issueId });
    case 'toggle_reviewed': {
      const rows = state.rows.map((row) => (row.id === action.rowId && canMarkReviewed(row) ? { ...row, reviewedForExport: !row.reviewedForExport } : row));
      return { state: { ...state, rows }, notice: '' };
    }
  }
}
