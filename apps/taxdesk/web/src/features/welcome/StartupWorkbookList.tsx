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
import type { TaxWorkbookSummary } from '../../records.ts';

export interface StartupWorkbookListProps {
  onNewEntity: () => void;
  onWorkbookOpened: () => void;
}

function skippedText(count: number): string {
  return count === 1
    ? '1 unreadable saved workbook was skipped. The other workbooks can still be opened.'
    : `${count} unreadable saved workbooks were skipped. The other workbooks can still be opened.`;
}

export function StartupWorkbookList({ onNewEntity, onWorkbookOpened }: StartupWorkbookListProps) {
  const { workbookList, skippedWorkbookCount, isLoading, isSaving, loadWorkbook, deleteWorkbook } = useTaxWorkbook();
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
      {skippedWorkbookCount > 0 && (
        <p role="alert" className="tax-alert" data-guide-target="tax-startup-unreadable">
          {skippedText(skippedWorkbookCount)}
        </p>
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
