// The class decisions of the issue review: rows without a class (one class for all of
// them, or a class chosen per row) and rows whose description names another class
// than their sheet.
import { useState } from 'react';
import { OTHER_PPE } from '../../model/assetClasses.ts';
import type { IssueGroup } from '../issueGroup.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { ReviewAction } from './decisionActions.ts';
import { conflictClass, fixOutcome } from './fixActions.ts';
import { needsResidualConfirmation } from './issueReviewFacts.ts';

export const OTHER_PPE_CONFIRMATION =
  'Confirm blank residual values as R0 for these Other PPE rows. Book useful lives remain source/user-confirmed, and Tolvar will infer no tax allowance.';

function ClassSelect({ label, value, options, onChange }: { label: string; value: string; options: readonly string[]; onChange(value: string): void }) {
  return (
    <label className="block max-w-sm">
      <span className="adk-label">{label}</span>
      <select className="adk-input" value={value} onChange={(event) => onChange(event.target.value)}>
        <option value="">Choose a class</option>
        {options.map((option) => <option key={option} value={option}>{option}</option>)}
      </select>
    </label>
  );
}

export interface UnclassifiedActionsProps {
  item: IssueGroup;
  rows: readonly StagedRow[];
  classOptions: readonly string[];
  /** The classes chosen row by row in the table. */
  chosen: readonly { rowId: string; assetClass: string }[];
  onAction(action: ReviewAction): void;
}

export function UnclassifiedActions({ item, rows, classOptions, chosen, onAction }: UnclassifiedActionsProps) {
  const [bulkOpen, setBulkOpen] = useState(false);
  const [assetClass, setAssetClass] = useState('');
  const [residualConfirmed, setResidualConfirmed] = useState(false);
  const rowIds = rows.map((row) => row.id);
  const needsConfirmation = assetClass === OTHER_PPE && needsResidualConfirmation(rows);
  return (
    <div className="space-y-2">
      <div className="flex flex-wrap gap-2">
        <button type="button" className="adk-btn" aria-expanded={bulkOpen} onClick={() => setBulkOpen((open) => !open)}>
          Bulk assign class
        </button>
        <button type="button" className="adk-btn" disabled={rowIds.length === 0}
          onClick={() => onAction({ kind: 'exclude_rows', title: item.title, rowIds })}>
          Exclude rows
        </button>
        <button type="button" className="adk-btn" disabled={chosen.length === 0}
          onClick={() => onAction({ kind: 'confirm_row_classes', choices: [...chosen] })}>
          Confirm all selected
        </button>
      </div>
      {bulkOpen && (
        <div className="space-y-2 rounded-lg border border-[var(--adk-line)] p-3" data-testid="bulk-class">
          <ClassSelect label="Standard class for all affected rows" value={assetClass} options={classOptions} onChange={(value) => {
            setAssetClass(value);
            setResidualConfirmed(false);
          }} />
          {needsConfirmation && (
            <label className="flex items-start gap-2 text-sm">
              <input type="checkbox" checked={residualConfirmed} onChange={(event) => setResidualConfirmed(event.target.checked)} />
              <span>{OTHER_PPE_CONFIRMATION}</span>
            </label>
          )}
          <button type="button" className="adk-btn-primary" disabled={assetClass === '' || rowIds.length === 0 || (needsConfirmation && !residualConfirmed)}
            onClick={() => onAction({ kind: 'bulk_class', title: item.title, rowIds, assetClass, residualValueZero: needsConfirmation && residualConfirmed })}>
            Apply standard class
          </button>
        </div>
      )}
    </div>
  );
}

export interface ClassConflictActionsProps {
  item: IssueGroup;
  /** Every staged row; the item's own are picked out. */
  rows: readonly StagedRow[];
  classOptions: readonly string[];
  onAction(action: ReviewAction): void;
}

export function ClassConflictActions({ item, rows, classOptions, onAction }: ClassConflictActionsProps) {
  const [assetClass, setAssetClass] = useState('');
  const keep = item.suggestedFixes.find((fix) => fix.action === 'keep_source_class');
  const change = item.suggestedFixes.find((fix) => fix.action === 'use_suggested_class');
  const keepOutcome = keep ? fixOutcome(item, keep, rows) : null;
  const changeOutcome = change ? fixOutcome(item, change, rows) : null;
  const suggested = conflictClass(item, rows, 'suggested');
  return (
    <div className="space-y-2">
      <div className="flex flex-wrap gap-2">
        {keepOutcome?.kind === 'action' && (
          <button type="button" className="adk-btn" onClick={() => onAction(keepOutcome.action)}>
            Ignore and keep consistent with old register
          </button>
        )}
        {changeOutcome?.kind === 'action' && suggested && (
          <button type="button" className="adk-btn" onClick={() => onAction(changeOutcome.action)}>
            Change to {suggested}
          </button>
        )}
      </div>
      <div className="flex flex-wrap items-end gap-2">
        <ClassSelect label="Another class" value={assetClass} options={classOptions} onChange={setAssetClass} />
        <button type="button" className="adk-btn" disabled={assetClass === '' || item.affectedRowIds.length === 0}
          onClick={() => onAction({ kind: 'bulk_class', title: item.title, rowIds: [...item.affectedRowIds], assetClass, residualValueZero: false })}>
          Apply class to affected rows
        </button>
      </div>
    </div>
  );
}
