// The startup page: the welcome, the saved workbooks with Open and Delete, and
// Create new entity.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { ConfirmDialog } from '../../components/ConfirmDialog.tsx';
import { QuietDeleteButton } from '../../components/QuietDeleteButton.tsx';
import { TrayButton } from '../../components/TrayButton.tsx';
import { formatSavedTime } from '../../lib/labels.ts';
import { pickStartupWelcomeIndex, STARTUP_SUBLINES, welcomeHeadline } from '../../lib/startupWelcome.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';
import type { TaxWorkbookSummary, UnreadableTaxWorkbook } from '../../records.ts';

export interface StartupWorkbookListProps {
  onNewEntity: () => void;
  onWorkbookOpened: () => void;
}

function skippedText(count: number): string {
  return count === 1
    ? '1 unreadable saved workbook was skipped. The other workbooks can still be opened.'
    : `${count} unreadable saved workbooks were skipped. The other workbooks can still be opened.`;
}

function unreadableHeading(entries: readonly UnreadableTaxWorkbook[]): string {
  const count = entries.length;
  return count === 1
    ? '1 saved workbook could not be read. The other workbooks can still be opened.'
    : `${count} saved workbooks could not be read. The other workbooks can still be opened.`;
}

// What is wrong with the file and what a restore brings back; the damaged file itself
// is kept beside the workbook when the backup is restored.
function unreadableDetail(entry: UnreadableTaxWorkbook): string {
  const problem = entry.missing ? `${entry.fileName} is missing.` : `${entry.fileName} is damaged.`;
  if (!entry.backup) return `${problem} No valid backup is available.`;
  return `${problem} A backup saved ${formatSavedTime(entry.backup.updatedAt)} can be restored${entry.missing ? '' : '; the damaged file is kept'}.`;
}

export function StartupWorkbookList({ onNewEntity, onWorkbookOpened }: StartupWorkbookListProps) {
  const { workbookList, skippedWorkbookCount, unreadableWorkbooks, isLoading, isSaving, loadWorkbook, deleteWorkbook } = useTaxWorkbook();
  const [index] = useState(() => pickStartupWelcomeIndex());
  const [opening, setOpening] = useState<string>();
  const [deleting, setDeleting] = useState<string>();
  const [deleteTarget, setDeleteTarget] = useState<TaxWorkbookSummary>();
  const disabled = isLoading || isSaving || opening !== undefined || deleting !== undefined;

  const open = async (id: string) => {
    setOpening(id);
    try {
      await loadWorkbook(id);
      onWorkbookOpened();
    } catch (error) {
      window.alert(`Could not open workbook: ${errorText(error)}`);
    } finally {
      setOpening(undefined);
    }
  };

  const confirmDelete = async () => {
    if (!deleteTarget || deleting !== undefined) return;
    setDeleting(deleteTarget.id);
    try {
      await deleteWorkbook(deleteTarget.id);
    } catch (error) {
      window.alert(`Could not delete workbook: ${errorText(error)}`);
    } finally {
      setDeleting(undefined);
      setDeleteTarget(undefined);
    }
  };

  return (
    <section className="tax-startup" data-guide-target="tax-startup" aria-labelledby="tax-startup-heading">
      <div className="tax-hero">
        <img src="/illustrations/tax-workpaper.svg" width={96} height={96} alt="" />
        <div>
          <h1 id="tax-startup-heading" className="tax-heading">
            {welcomeHeadline(index, new Date())}
          </h1>
          <p className="tax-subline">{STARTUP_SUBLINES[index]}</p>
        </div>
      </div>
      {unreadableWorkbooks.length > 0 ? (
        <div role="alert" className="tax-alert" data-guide-target="tax-startup-unreadable">
          <p>{unreadableHeading(unreadableWorkbooks)}</p>
          <ul className="tax-startup-list" aria-label="Saved workbooks that could not be read">
            {unreadableWorkbooks.map((entry) => {
              const name = entry.backup ? `${entry.backup.entityName || 'Untitled entity'} (${entry.backup.yearOfAssessment || 'no year end'})` : entry.fileName;
              return (
                <li key={entry.fileName} className="tax-startup-row">
                  <span className="tax-startup-name">
                    <span className="tax-startup-entity">{name}</span>
                    <span className="tax-muted">{unreadableDetail(entry)}</span>
                  </span>
                  {entry.backup && (
                    <TrayButton size="sm" disabled={disabled} onClick={() => void open(entry.id)} aria-label={`Restore the backup of ${name}`}>
                      {opening === entry.id ? 'Restoring…' : 'Restore backup'}
                    </TrayButton>
                  )}
                </li>
              );
            })}
          </ul>
        </div>
      ) : (
        skippedWorkbookCount > 0 && (
          <p role="alert" className="tax-alert" data-guide-target="tax-startup-unreadable">
            {skippedText(skippedWorkbookCount)}
          </p>
        )
      )}
      <div className="tax-panel" data-guide-target="tax-startup-workbooks">
        {workbookList.length === 0 ? (
          <p className="tax-muted">No saved entities yet. Create one when you are ready for this year's return.</p>
        ) : (
          <ul className="tax-startup-list" aria-label="Saved entities">
            {workbookList.map((summary) => {
              const name = summary.entityName || 'Untitled entity';
              return (
                <li key={summary.id} className="tax-startup-row">
                  <button type="button" className="tax-startup-name" disabled={disabled} onClick={() => void open(summary.id)}>
                    <span className="tax-startup-entity">{name}</span>
                    <span className="tax-muted">
                      {summary.yearOfAssessment || 'No year end'} · saved {formatSavedTime(summary.updatedAt)}
                    </span>
                  </button>
                  <TrayButton size="sm" disabled={disabled} onClick={() => void open(summary.id)} aria-label={`Open ${name}`}>
                    {opening === summary.id ? 'Opening…' : 'Open'}
                  </TrayButton>
                  <QuietDeleteButton
                    aria-label={summary.entityName ? `Delete ${summary.entityName}` : 'Delete this entity'}
                    disabled={disabled}
                    onClick={() => setDeleteTarget(summary)}
                  />
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <TrayButton data-guide-target="tax-startup-create" onClick={onNewEntity}>
        Create new entity
      </TrayButton>
      <p className="tax-note">On successful save, Setup creates a separate workbook. Save later changes when you are done.</p>
      {deleteTarget && (
        <ConfirmDialog
          title={`Delete "${deleteTarget.entityName || 'this entity'}"?`}
          confirmLabel="Delete workbook"
          targetId="tax-delete-confirmation"
          body={
            <p>
              This permanently removes the selected saved workbook. <span className="tax-danger">This cannot be undone.</span>
            </p>
          }
          onCancel={() => setDeleteTarget(undefined)}
          onConfirm={() => void confirmDelete()}
        />
      )}
    </section>
  );
}
