// The top bar's list of saved workbooks: open one, or delete one after a question.
import { QuietDeleteButton } from '../../components/QuietDeleteButton.tsx';
import type { TaxWorkbookSummary } from '../../records.ts';

export interface SavedWorkbookMenuProps {
  workbooks: TaxWorkbookSummary[];
  currentWorkbookId: string | undefined;
  busy: boolean;
  onLoad: (id: string) => void;
  onDelete: (id: string) => void;
}

function savedAt(text: string): string {
  const time = new Date(text);
  return Number.isNaN(time.getTime()) ? text : time.toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
}

export function SavedWorkbookMenu({ workbooks, currentWorkbookId, busy, onLoad, onDelete }: SavedWorkbookMenuProps) {
  return (
    <div className="tax-saved-menu">
      <p className="tax-eyebrow">Saved workbooks</p>
      {workbooks.length === 0 ? (
        <p className="tax-muted">No saved workbooks yet. Use Save to store this one.</p>
      ) : (
        <ul>
          {workbooks.map((summary) => (
            <li key={summary.id} className={summary.id === currentWorkbookId ? 'tax-saved-entry is-current' : 'tax-saved-entry'}>
              <button type="button" className="tax-saved-open" disabled={busy} onClick={() => onLoad(summary.id)}>
                <span>{summary.entityName || 'Untitled workbook'}</span>
                <span className="tax-muted">
                  {summary.yearOfAssessment || '—'} · saved {savedAt(summary.updatedAt)}
                </span>
              </button>
              <QuietDeleteButton
                aria-label={`Delete ${summary.entityName || 'workbook'}`}
                disabled={busy}
                onClick={() => {
                  const name = summary.entityName || 'this workbook';
                  if (window.confirm(`Delete "${name}"? This cannot be undone.`)) onDelete(summary.id);
                }}
              />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
