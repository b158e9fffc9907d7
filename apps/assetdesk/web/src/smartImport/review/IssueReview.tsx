// The general issue review: what the item is about and what to do, its rows, and the
// decisions its type allows, each taken through the same actions as the card's buttons.
import { useState, type ReactNode } from 'react';
import { formatMoney } from '../../model/money.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { isReviewOnly, issueHelp, severityLabel } from '../issueTypes.ts';
import { rowClass } from '../reviewStatus.ts';
import type { StagedRow } from '../stagedRow.ts';
import { ColumnPicker } from './ColumnPicker.tsx';
import { fieldLabel } from '../wizard/columnMapping.ts';
import type { ReviewAction } from './decisionActions.ts';
import { fixOutcome, fixTooltip, isOverrideField, itemRef } from './fixActions.ts';
import { ClassConflictActions, UnclassifiedActions } from './IssueClassActions.tsx';
import { affectedRows, columnField, detectedClasses, issueHeading, issueSheetLabel, PICKER_FIELDS, shownRows, SHOWN_ROW_LIMIT } from './issueReviewFacts.ts';
import { LifeConversionActions } from './LifeConversionActions.tsx';
import { plural } from './plural.ts';
import type { ReviewState } from './reviewState.ts';

export interface IssueReviewProps {
  item: IssueGroup;
  state: ReviewState;
  items: readonly IssueGroup[];
  classOptions: readonly string[];
  onAction(action: ReviewAction): void;
}

/** Fixes the dialog draws in its own way rather than as plain buttons. */
const OWN_CONTROLS = new Set(['review_rows', 'mark_depreciation_complete', 'keep_source_class', 'use_suggested_class']);

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <dt className="adk-muted text-xs">{label}</dt>
      <dd className="text-sm font-semibold">{children}</dd>
    </div>
  );
}

export function IssueReview({ item, state, items, classOptions, onAction }: IssueReviewProps) {
  const rows = affectedRows(item, state.rows);
  const listed = shownRows(item, rows);
  const help = issueHelp(item);
  const completion = item.issueType === 'depreciation_completion';
  const unclassified = item.issueType === 'unclassified_rows';
  const [ticked, setTicked] = useState<ReadonlySet<string>>(new Set());
  const [drafts, setDrafts] = useState<Record<string, string>>({});
  const field = columnField(item);
  const mapping = item.sheetName ? state.sheetMappings.find((candidate) => candidate.sheetName === item.sheetName) : undefined;
  const [picking, setPicking] = useState(false);
  const sheetRows = mapping ? state.rows.filter((row) => row.sourceSheet === mapping.sheetName) : [];
  const buttons = item.suggestedFixes.flatMap((fix) => {
    if (OWN_CONTROLS.has(fix.action)) return [];
    const outcome = fixOutcome(item, fix, state.rows, items);
    return outcome.kind === 'action' ? [{ fix, action: outcome.action }] : [];
  });
  const chosen = listed.filter((row) => drafts[row.id]).map((row) => ({ rowId: row.id, assetClass: drafts[row.id] }));
  const toggle = (rowId: string) => setTicked((current) => {
    const next = new Set(current);
    if (next.has(rowId)) next.delete(rowId);
    else next.add(rowId);
    return next;
  });

  return (
    <div className="grid gap-4 lg:grid-cols-[18rem_1fr]" data-testid="issue-review">
      <aside className="space-y-3 rounded-lg border border-[var(--adk-line)] p-3" aria-label="About this item">
        <dl className="space-y-2">
          <Fact label="Issue">{help.title}</Fact>
          <Fact label="Sheet">{issueSheetLabel(item, rows)}</Fact>
          <Fact label="Detected class">{detectedClasses(rows)}</Fact>
          <Fact label="Affected rows">{item.affectedRowCount}</Fact>
          <Fact label="Severity">{item.severity} — {severityLabel(item.severity)}</Fact>
          <Fact label="Current mapping">{item.currentMapping ? `${fieldLabel(item.currentMapping.field)}: ${item.currentMapping.label}` : '-'}</Fact>
        </dl>
        <div className="space-y-1 text-sm">
          <p className="font-semibold">About this issue</p>
          <p>{help.about}</p>
          <p><span className="font-semibold">What to do: </span>{help.whatToDo}</p>
          {help.ifUnchanged && <p><span className="font-semibold">If left unchanged: </span>{help.ifUnchanged}</p>}
          {isReviewOnly(item.issueType) && <p className="adk-muted">Review only - nothing merged or deleted.</p>}
        </div>
      </aside>
      <div className="min-w-0 space-y-3">
        <h3 className="text-lg font-bold">{issueHeading(item)}</h3>
        {item.description && <p className="text-sm">{item.description}</p>}
        <div className="flex flex-wrap gap-2" role="group" aria-label="Decisions">
          {buttons.map(({ fix, action }) => (
            <button key={fix.id} type="button" className="adk-btn" title={fixTooltip(fix) || undefined}
              onClick={() => onAction(action)}>
              {fix.label}
            </button>
          ))}
          {item.issueType === 'zero_value_rows' && rows.length > 0 && (
            <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'move_to_anomalies', title: item.title, rowIds: rows.map((row) => row.id), reason: 'zero_value_blank_row' })}>
              Move to Anomaly List
            </button>
          )}
          {field && mapping && (
            <button type="button" className="adk-btn" aria-expanded={picking} onClick={() => setPicking((open) => !open)}>
              Change mapping
            </button>
          )}
          {rows.length > 0 && !buttons.some(({ action }) => action.kind === 'mark_reviewed') && (
            <button type="button" className="adk-btn"
              onClick={() => onAction({ kind: 'mark_reviewed', item: itemRef(item), descriptionQuality: item.issueType === 'description_quality' })}>
              {item.issueType === 'description_quality' ? 'Keep descriptions as shown' : 'Mark reviewed'}
            </button>
          )}
        </div>
        {picking && field && mapping && (
          <ColumnPicker sheetName={mapping.sheetName} headers={mapping.headerValues} rows={sheetRows} fields={PICKER_FIELDS} initialField={field}
            onApply={(chosenField, columnIndex) => {
              if (!isOverrideField(chosenField)) return;
              onAction({ kind: 'mapping_override', override: { sheetName: mapping.sheetName, field: chosenField, columnIndex }, fieldLabel: fieldLabel(chosenField) });
            }} />
        )}
        {unclassified && (
          <UnclassifiedActions item={item} rows={rows} classOptions={classOptions} chosen={chosen} onAction={onAction} />
        )}
        {item.issueType === 'class_conflict' && (
          <ClassConflictActions item={item} rows={state.rows} classOptions={classOptions} onAction={onAction} />
        )}
        {item.issueType === 'suspicious_useful_life' && (
          <LifeConversionActions item={item} state={state} onAction={onAction} />
        )}
        {completion && (
          <button type="button" className="adk-btn-primary" disabled={ticked.size === 0}
            onClick={() => onAction({ kind: 'mark_depreciation_complete', title: item.title, rowIds: listed.filter((row) => ticked.has(row.id)).map((row) => row.id) })}>
            Mark as depreciation complete
          </button>
        )}
        <RowsTable item={item} rows={listed} total={rows.length} classOptions={classOptions}
          tick={completion ? { ticked, toggle } : null}
          classDraft={unclassified ? { drafts, choose: (rowId, assetClass) => setDrafts((current) => ({ ...current, [rowId]: assetClass })) } : null} />
      </div>
    </div>
  );
}

interface RowsTableProps {
  item: IssueGroup;
  rows: readonly StagedRow[];
  total: number;
  classOptions: readonly string[];
  tick: { ticked: ReadonlySet<string>; toggle(rowId: string): void } | null;
  classDraft: { drafts: Record<string, string>; choose(rowId: string, assetClass: string): void } | null;
}

function RowsTable({ item, rows, total, classOptions, tick, classDraft }: RowsTableProps) {
  if (rows.length === 0) return <p className="adk-muted text-sm">No rows are listed for this item.</p>;
  const describe = (row: StagedRow) => row.assetDescription ?? row.values.description ?? '';
  return (
    <div className="space-y-1">
      <p className="adk-muted text-sm">
        {total > rows.length ? `Showing the first ${SHOWN_ROW_LIMIT} of ${plural(total, 'affected row')}.` : plural(total, 'affected row')}
      </p>
      <div className="max-h-96 overflow-auto">
        <table className="adk-table" aria-label={`Rows of ${item.title}`}>
          <thead>
            <tr>
              {tick && <th>Select</th>}
              {['Source sheet', 'Source row', 'Asset description', 'Class', 'Cost', 'Acc dep', 'Purchase date', 'Status', 'Review reason'].map((header) => <th key={header}>{header}</th>)}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.id} data-testid={`issue-row-${row.id}`}>
                {tick && (
                  <td>
                    <input type="checkbox" checked={tick.ticked.has(row.id)} onChange={() => tick.toggle(row.id)}
                      aria-label={`Select ${row.sourceSheet} row ${row.sourceRow} ${describe(row)}`} />
                  </td>
                )}
                <td>{row.sourceSheet}</td>
                <td className="adk-mono">{row.sourceRow}</td>
                <td>{describe(row) || '-'}</td>
                <td>
                  {classDraft && rowClass(row) === null ? (
                    <select className="adk-input" value={classDraft.drafts[row.id] ?? ''} aria-label={`Class for ${row.sourceSheet} row ${row.sourceRow}`}
                      onChange={(event) => classDraft.choose(row.id, event.target.value)}>
                      <option value="">Choose a class</option>
                      {classOptions.map((option) => <option key={option} value={option}>{option}</option>)}
                    </select>
                  ) : rowClass(row) ?? '-'}
                </td>
                <td className="adk-mono">{row.values.cost === undefined ? '-' : formatMoney(row.values.cost)}</td>
                <td className="adk-mono">{row.values.accDepreciationAtTakeOn === undefined ? '-' : formatMoney(row.values.accDepreciationAtTakeOn)}</td>
                <td className="adk-mono">{row.values.purchaseDate ?? '-'}</td>
                <td>{row.status.replace('_', ' ')}</td>
                <td>{row.reviewReason || '-'}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
