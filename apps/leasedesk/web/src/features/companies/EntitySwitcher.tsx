// The register page's panel that chooses, creates and removes reporting entities.
import { ArchiveConfirmDialog } from '@tolvar/web/dialog/ArchiveConfirmDialog.tsx';
import { useCompanyActions } from '@tolvar/web/picker/useCompanyActions.ts';
import { useCompany } from '../../providers/CompanyProvider.tsx';
import type { CompanyProfile } from '../../records.ts';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, archiveErrorText, frameworkLabel, maxCompanyProfiles, monthName } from '../../lib/leaseDefaults.ts';
import { CreateEntityFields, emptyEntityDraft, type EntityDraft } from './CreateEntityFields.tsx';

export function EntitySwitcher() {
  const { store, activeCompany, canCreateCompany, setActiveCompany, createCompany, deleteCompanyWithArchive, error } = useCompany();
  const actions = useCompanyActions<CompanyProfile, EntityDraft>({
    create: (draft) => createCompany(draft.name, draft.framework, draft.month),
    remove: (company) => deleteCompanyWithArchive(company.id),
    emptyDraft: emptyEntityDraft,
    removeFailureText: archiveErrorText,
  });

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
                onClick={() => actions.askRemove(activeCompany)}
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
          {actions.removeError && <p className="ldk-inline-panel text-xs text-gray-700 dark:text-slate-300">{actions.removeError}</p>}
        </div>
        <div className="flex items-center gap-3">
          <span className="text-xs tabular-nums text-gray-500 dark:text-slate-400">
            {store.companies.length}/{maxCompanyProfiles} entities
          </span>
          {canCreateCompany && (
            <button type="button" className="ldk-btn-secondary py-1.5" onClick={actions.showForm}>
              New entity
            </button>
          )}
        </div>
      </div>
      {actions.formOpen && (
        <div className="ldk-inline-panel mt-4" data-guide-target="company-create">
          <h3 className="text-sm font-bold text-ink dark:text-slate-100">Create entity profile</h3>
          <p className="text-xs text-gray-500 dark:text-slate-400">The accounting framework cannot be changed after creation.</p>
          <CreateEntityFields draft={actions.draft} onChange={actions.setDraft} gridClassName="ldk-field-grid sm:grid-cols-2" wideClassName="sm:col-span-2" />
          {actions.createError && <p className="ldk-callout-error-sm mt-3">{actions.createError}</p>}
          <div className="mt-4 flex gap-2">
            <button type="button" className="ldk-btn-primary" disabled={actions.creating || actions.draft.name.trim() === ''} onClick={actions.create}>
              {actions.creating ? 'Creating…' : 'Create entity'}
            </button>
            <button type="button" className="ldk-btn-ghost" onClick={actions.hideForm}>
              Cancel
            </button>
          </div>
        </div>
      )}
      <ArchiveConfirmDialog
        open={actions.toRemove !== null}
        title={ARCHIVE_TITLE}
        message={ARCHIVE_MESSAGE}
        detail={actions.toRemove?.name}
        confirming={actions.removing}
        error={actions.removeError}
        onCancel={actions.cancelRemove}
        onConfirm={actions.confirmRemove}
      />
    </section>
  );
}
