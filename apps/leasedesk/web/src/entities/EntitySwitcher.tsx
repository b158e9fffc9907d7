// The register page's panel that chooses, creates and removes reporting entities.
import { useState } from 'react';
import { ArchiveConfirmDialog } from '../components/ArchiveConfirmDialog.tsx';
import { errorText } from '@tolvar/web/bridge';
import { useCompany } from '../providers/CompanyProvider.tsx';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, archiveErrorText, frameworkLabel, maxCompanyProfiles, monthName } from '../shared/leaseDefaults.ts';
import { CreateEntityFields, emptyEntityDraft, type EntityDraft } from './CreateEntityFields.tsx';

export function EntitySwitcher() {
  const { store, activeCompany, canCreateCompany, setActiveCompany, createCompany, deleteCompanyWithArchive, error } = useCompany();
  const [formOpen, setFormOpen] = useState(false);
  const [draft, setDraft] = useState<EntityDraft>(emptyEntityDraft);
  const [creating, setCreating] = useState(false);
  const [createError, setCreateError] = useState<string | null>(null);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [deleteError, setDeleteError] = useState<string | null>(null);

  const create = async () => {
    setCreateError(null);
    setCreating(true);
    try {
      await createCompany(draft.name, draft.framework, draft.month);
      setDraft(emptyEntityDraft);
      setFormOpen(false);
    } catch (e) {
      setCreateError(errorText(e));
    } finally {
      setCreating(false);
    }
  };

  const confirmDelete = async () => {
    if (!activeCompany) return;
    setDeleting(true);
    try {
      await deleteCompanyWithArchive(activeCompany.id);
      setDeleteOpen(false);
    } catch (e) {
      setDeleteError(archiveErrorText(errorText(e)));
    } finally {
      setDeleting(false);
    }
  };

  return (
    <section className="ldk-panel" data-guide-target="company-switcher" aria-labelledby="ldk-entity-title">
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <h2 id="ldk-entity-title" className="ldk-section-title">
            Reporting entity
          </h2>
          <div className="flex flex-wrap items-center gap-2">
            <select
              className="ldk-input max-w-xs"
              data-guide-target="company-active"
              aria-label="Select company"
              value={store.activeCompanyId}
              onChange={(e) => {
                setActiveCompany(e.target.value).catch(() => {});
              }}
            >
              {store.companies.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name}
                </option>
              ))}
            </select>
            {activeCompany && (
              <span className="ldk-tag-gray" data-guide-target="company-framework-badge">
                {frameworkLabel(activeCompany.accountingFramework)}
              </span>
            )}
            {activeCompany && store.companies.length > 1 && (
              <button
                type="button"
                className="ldk-btn-text-danger"
                onClick={() => {
                  setDeleteError(null);
                  setDeleteOpen(true);
                }}
              >
                Delete entity
              </button>
            )}
          </div>
          {activeCompany && (
            <p className="text-xs text-gray-500 dark:text-slate-400">
              {'Accounting standard is locked for this entity. All leases use'} {frameworkLabel(activeCompany.accountingFramework)}
              {'. Financial year-end:'} {monthName(activeCompany.financialYearEndMonth)}.
            </p>
          )}
          {error && <p className="ldk-callout-error-sm">{error}</p>}
          {deleteError && <p className="ldk-inline-panel text-xs text-gray-700 dark:text-slate-300">{deleteError}</p>}
        </div>
        <div className="flex items-center gap-3">
          <span className="text-xs tabular-nums text-gray-500 dark:text-slate-400">
            {store.companies.length}/{maxCompanyProfiles} entities
          </span>
          {canCreateCompany && (
            <button type="button" className="ldk-btn-secondary py-1.5" onClick={() => setFormOpen(true)}>
              New entity
            </button>
          )}
        </div>
      </div>
      {formOpen && (
        <div className="ldk-inline-panel mt-4" data-guide-target="company-create">
          <h3 className="text-sm font-bold text-ink dark:text-slate-100">Create entity profile</h3>
          <p className="text-xs text-gray-500 dark:text-slate-400">The accounting framework cannot be changed after creation.</p>
          <CreateEntityFields draft={draft} onChange={setDraft} gridClassName="ldk-field-grid sm:grid-cols-2" wideClassName="sm:col-span-2" />
          {createError && <p className="ldk-callout-error-sm mt-3">{createError}</p>}
          <div className="mt-4 flex gap-2">
            <button type="button" className="ldk-btn-primary" disabled={creating || draft.name.trim() === ''} onClick={create}>
              {creating ? 'Creating…' : 'Create entity'}
            </button>
            <button
              type="button"
              className="ldk-btn-ghost"
              onClick={() => {
                setFormOpen(false);
                setCreateError(null);
              }}
            >
              Cancel
            </button>
          </div>
        </div>
      )}
      <ArchiveConfirmDialog
        open={deleteOpen}
        title={ARCHIVE_TITLE}
        message={ARCHIVE_MESSAGE}
        detail={activeCompany?.name}
        confirming={deleting}
        error={deleteError}
        onCancel={() => {
          if (deleting) return;
          setDeleteOpen(false);
          setDeleteError(null);
        }}
        onConfirm={confirmDelete}
      />
    </section>
  );
}
