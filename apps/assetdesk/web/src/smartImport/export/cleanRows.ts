// The rows of the clean workbook and their fate, without the workbook itself: the
// export's own steps on the rows as the review derived them, the export gates, the
// clamp, and the normal import's strict validation of every row a class sheet would
// hold. The build lays these out as sheets; the review screen counts from them, so the
// count on the screen, the readiness sentence and the file agree.
import { clampAccumulatedDepreciation } from '../../import/clampAccumulatedDepreciation.ts';
import { CONFIRMED_REMAINING_LIFE_LABEL, PAUSED_MISSING_DATE_LABEL } from '../../import/decisionCodes.ts';
import { classSheetName } from '../../import/importTemplates.ts';
import type { FieldMessage } from '../../import/stagedRow.ts';
import { anomalies as listAnomalies, type AnomalyEntry } from '../anomalies.ts';
import { addCompletionEvidence, applyCompletionDecisions } from '../completionEvidence.ts';
import type { DepreciationCompletionDecision } from '../depreciationDecisions.ts';
import { deriveExportValues, normaliseNegativeCarrying } from '../deriveExportValues.ts';
import { pairViews as viewPairs, type DisposalPairView } from '../disposalPairView.ts';
import type { RowNote } from '../financialBasis.ts';
import { type Eligibility, eligibilityGates, type EligibilityOptions } from '../gates/eligibility.ts';
import { itemsByRow } from '../gates/gateItem.ts';
import { readinessSummary, type ReadinessSummary } from '../gates/readinessSummary.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { rowClass } from '../reviewStatus.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { DisposalPair, StagedRow } from '../stagedRow.ts';
import { classSpellings, customSheetNames, spelledClass, type ClassSpellings } from './customClasses.ts';
import type { ClampDecision } from './decisionRows.ts';
import type {
  AnomalyDecisionView, DepreciationTreatmentOverrideView, DisposalPairOverrideView, DisposalPairStatus, IssueAcknowledgementView,
  MappingOverrideView, RowClassDecisionView, SheetClassDecisionView, SourceClassDecisionView,
} from './decisionViews.ts';
import type { SheetReviewView } from './summaryRows.ts';
import { keptVerdict, refusedAcrossRows, templateCells, type ImportVerdict, type TemplateCell } from './templateRows.ts';

/**
 * What the build needs besides the rows. The rows are taken as they are: every
 * decision of the review is already applied to them (`review/rederiveRows.ts`; a
 * caller holding the scan's rows derives them through it first). The decision lists
 * here are recorded on "Detail — Decisions" and read by the gates, never applied to
 * the rows again.
 */
export interface CleanWorkbookInputs {
  sourceWorkbook?: string;
  issueGroups: readonly IssueGroup[];
  disposalPairs: readonly DisposalPair[];
  disposalOverrides: readonly DisposalPairOverrideView[];
  depreciationTreatmentOverrides: readonly DepreciationTreatmentOverrideView[];
  depreciationCompletionDecisions: readonly DepreciationCompletionDecision[];
  /** What applying each financial basis to the rows said (`applyFinancialBases`), for "Detail — Decisions". */
  financialBasisNotes?: readonly RowNote[];
  /** The sheets' column mappings with the user's overrides; completion evidence is read from them. */
  sheetMappings?: readonly SheetMapping[];
  sheetReviews?: readonly SheetReviewView[];
  mappingOverrides: readonly MappingOverrideView[];
  anomalyDecisions: readonly AnomalyDecisionView[];
  issueAcknowledgements: readonly IssueAcknowledgementView[];
  sheetClassDecisions: readonly SheetClassDecisionView[];
  sourceClassDecisions: readonly SourceClassDecisionView[];
  rowClassDecisions: readonly RowClassDecisionView[];
  scanDate?: string;
  confirmedTakeOnDate?: string;
  requireReviewedForExport: boolean;
}

export interface Written {
  row: StagedRow;
  className: string;
  cells: TemplateCell[];
}

/**
 * The rows as they are written. The rows come with every decision of the review
 * already applied (`review/rederiveRows.ts`: corrected columns, classes, the sheets'
 * depreciation treatments, converted lives, completion marks and financial bases), so
 * none of those is applied here again. What the export adds: the confirmed take-on
 * date, negative carrying amounts and the derived balances, then completion evidence
 * worked out again from those balances. A suggestion the user already marked stays
 * accepted as it is; the completion decisions reach only a row whose suggestion
 * appears from the balances derived here. Each balance note is kept as
 * "{row id}: {note}", after the notes of the financial bases.
 */
function exportRows(sourceRows: readonly StagedRow[], inputs: CleanWorkbookInputs, confirmed: string | undefined): { rows: StagedRow[]; notes: string[] } {
  let rows: StagedRow[] = confirmed ? sourceRows.map((row) => ({ ...row, values: { ...row.values, takeOnDate: confirmed } })) : [...sourceRows];
  const notes: string[] = (inputs.financialBasisNotes ?? []).map((note) => `${note.rowId}: ${note.note}`);
  const normalised = normaliseNegativeCarrying(rows);
  for (const note of normalised.notes) notes.push(`${note.rowId}: ${note.note}`);
  rows = normalised.rows.map((row) => {
    if (row.rowType !== 'asset' || row.status === 'excluded') return row;
    const derived = deriveExportValues(row.values);
    for (const note of derived.notes) notes.push(`${row.id}: ${note}`);
    return derived.values === row.values ? row : { ...row, values: derived.values };
  });
  if (!inputs.sheetMappings) return { rows, notes };
  return { rows: applyCompletionDecisions(addCompletionEvidence(rows, inputs.sheetMappings), inputs.depreciationCompletionDecisions), notes };
}

export interface CleanRows {
  /** The confirmed take-on date, when it is a calendar date. */
  confirmed: string | undefined;
  spellings: ClassSpellings;
  pairs: DisposalPairView[];
  anomalyList: AnomalyEntry[];
  pairStatus: Map<string, DisposalPairStatus>;
  acknowledged: Set<string>;
  issuesByRow: Map<string, IssueGroup[]>;
  anomalyRowIds: Set<string>;
  disposalOverrides: DisposalPairOverrideView[];
  customSheets: Map<string, string>;
  sheetNameOf(className: string): string;
  gates: Map<string, Eligibility>;
  postTakeOn: Set<string>;
  clamps: ClampDecision[];
  /** Rows the normal import accepts, in row order: the rows of the class sheets. */
  accepted: Written[];
  /** Rows the gates let through (or would, once reviewed) that the normal import refuses. */
  blocked: Map<string, { row: StagedRow; errors: FieldMessage[] }>;
  /** Every staged row as written or held: spelled classes, clamps applied. */
  rows: StagedRow[];
  notes: string[];
  readiness: ReadinessSummary;
}

const isIsoDate = (text: string | undefined): text is string => !!text && /^\d{4}-\d{2}-\d{2}$/.test(text) && !Number.isNaN(Date.parse(text));

export function cleanRows(sourceRows: readonly StagedRow[], inputs: CleanWorkbookInputs): CleanRows {
  const confirmed = isIsoDate(inputs.confirmedTakeOnDate) ? inputs.confirmedTakeOnDate : undefined;
  const spellings = classSpellings(inputs.sheetClassDecisions, inputs.sourceClassDecisions);
  const prepared = exportRows(sourceRows, inputs, confirmed);
  // Class names take the workbook's spelling.
  const rows = prepared.rows.map((row): StagedRow => {
    const spelled = spelledClass(rowClass(row), spellings);
    if (spelled === rowClass(row)) return row;
    return { ...row, suggestedClass: spelled, detectedClass: row.detectedClass === null ? null : spelled };
  });
  const pairs = viewPairs(rows, inputs.disposalPairs, inputs.disposalOverrides).pairs;
  const anomalyList = listAnomalies(rows, inputs.anomalyDecisions);
  const pairStatus = new Map<string, DisposalPairStatus>(pairs.map((p) => [p.pairId, p.status]));
  const acknowledged = new Set(inputs.issueAcknowledgements.map((a) => a.issueGroupId));
  const allowedCustom = new Set(spellings.customClasses);
  const issuesByRow = itemsByRow(inputs.issueGroups);
  const anomalyRowIds = new Set(anomalyList.map((a) => a.rowId));
  const disposalOverrides = pairs.flatMap((p) => (p.status === 'unreviewed' ? [] : [{ pairId: p.pairId, status: p.status }]));
  const gateOptions: EligibilityOptions = {
    issueGroups: inputs.issueGroups,
    anomalyRowIds,
    disposalOverrides,
    issueAcknowledgements: inputs.issueAcknowledgements,
    requireReviewedForExport: inputs.requireReviewedForExport,
    allowedCustomClasses: allowedCustom,
    confirmedTakeOnDate: confirmed ?? null,
  };
  const gatesOf = eligibilityGates(gateOptions);
  const gatesIgnoringPostTakeOn = eligibilityGates({ ...gateOptions, ignorePostTakeOnConflict: true });
  // As if every duplicate group were acknowledged and no review tick were required: the
  // rows the accountant could still bring in, checked against the normal import now.
  const duplicateIds = inputs.issueGroups.filter((item) => item.issueType === 'duplicate_asset').map((item) => ({ issueGroupId: item.id }));
  const gatesOnceReviewed = eligibilityGates({
    ...gateOptions, requireReviewedForExport: false, issueAcknowledgements: [...inputs.issueAcknowledgements, ...duplicateIds],
  });
  const customSheets = customSheetNames(spellings.customClasses);
  const sheetNameOf = (className: string) => customSheets.get(className) ?? classSheetName(className);

  const gates = new Map<string, Eligibility>();
  const postTakeOn = new Set<string>();
  const clamps: ClampDecision[] = [];
  const accepted: (Written & { verdict: ImportVerdict })[] = [];
  const blocked = new Map<string, { row: StagedRow; errors: FieldMessage[] }>();
  const allowedKey = [...allowedCustom].sort().join('\u0000');
  // The import honours the rows' missing-purchase-date codes when "Detail — Decisions" records the decision,
  // as it does an acknowledgement of an item shown.
  const shownItems = new Set(inputs.issueGroups.map((item) => item.id));
  const honour = inputs.issueAcknowledgements.some((a) => shownItems.has(a.issueGroupId)
    && [PAUSED_MISSING_DATE_LABEL, CONFIRMED_REMAINING_LIFE_LABEL].some((label) => (a.decision ?? '').includes(label)));
  const judge = (row: StagedRow): Written & { verdict: ImportVerdict } => {
    const className = rowClass(row)!;
    const cells = templateCells(row);
    return {
      row, className, cells,
      verdict: keptVerdict(cells, sheetNameOf(className), customSheets.has(className) ? className : undefined, allowedCustom, allowedKey, honour),
    };
  };
  const finalRows = rows.map((row) => {
    const gate = gatesOf.eligibility(row);
    gates.set(row.id, gate);
    if (gate.gateCode === 'post_take_on_purchase' && gatesIgnoringPostTakeOn.eligibility(row).eligible) postTakeOn.add(row.id);
    if (!gate.eligible || !rowClass(row)) {
      const disclosed = gate.gateCode === 'review_required' || (gate.gateCode === 'blocking_issue' && gate.reason.startsWith('Acknowledge this duplicate group'));
      if (disclosed && rowClass(row) && gatesOnceReviewed.eligibility(row).eligible) {
        const judged = judge(row);
        if (!judged.verdict.accepted) blocked.set(row.id, { row, errors: judged.verdict.errors });
      }
      return row;
    }
    const clamp = clampAccumulatedDepreciation(row.values.cost, row.values.accDepreciationAtTakeOn);
    let candidate = row;
    if (clamp.clampRecord) {
      candidate = { ...row, values: { ...row.values, accDepreciationAtTakeOn: clamp.clampRecord.adoptedValue, carryingAmount: 0 } };
      clamps.push({ rowId: row.id, sourceSheet: row.sourceSheet, sourceRow: row.sourceRow, ...clamp.clampRecord });
    }
    const judged = judge(candidate);
    if (judged.verdict.accepted) accepted.push(judged);
    else blocked.set(row.id, { row: candidate, errors: judged.verdict.errors });
    return candidate;
  });

  // A row accepted alone can still be refused beside the others (two rows with one asset code).
  const refused = refusedAcrossRows(accepted.map((w) => ({ rowId: w.row.id, verdict: w.verdict })));
  if (refused.size > 0) {
    for (const w of accepted) if (refused.has(w.row.id)) blocked.set(w.row.id, { row: w.row, errors: refused.get(w.row.id)! });
    accepted.splice(0, accepted.length, ...accepted.filter((w) => !refused.has(w.row.id)));
  }

  const readiness = readinessSummary({
    rows: finalRows,
    issueGroups: inputs.issueGroups,
    sheetReviews: inputs.sheetReviews?.length ? inputs.sheetReviews : [{ rowCount: finalRows.length }],
    disposalOverrides,
    anomalyDecisions: inputs.anomalyDecisions,
    issueAcknowledgements: inputs.issueAcknowledgements,
    requireReviewedForExport: inputs.requireReviewedForExport,
    allowedCustomClasses: allowedCustom,
    rowsReadyForNormalImport: accepted.length,
    rowsBlockedByNormalImport: blocked.size,
    confirmedTakeOnDate: confirmed ?? null,
  });
  return {
    confirmed, spellings, pairs, anomalyList, pairStatus, acknowledged, issuesByRow, anomalyRowIds, disposalOverrides, customSheets, sheetNameOf,
    gates, postTakeOn, clamps, accepted, blocked, rows: finalRows, notes: prepared.notes, readiness,
  };
}
