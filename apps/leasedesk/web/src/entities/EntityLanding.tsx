// The first page: the workspace's reporting entities, from which the user opens a
// register, creates an entity or removes one after saving its archive.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import type { CompanyProfile } from '../records.ts';
import { ArchiveConfirmDialog } from '../components/ArchiveConfirmDialog.tsx';
import { BrandMark } from '../components/BrandMark.tsx';
import { useCompany } from '../providers/CompanyProvider.tsx';
import { PillActionButton } from '../register/PillActionButton.tsx';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, archiveErrorText, frameworkLabel, maxCompanyProfiles, monthName } from '../shared/leaseDefaults.ts';
import { CreateEntityFields, emptyEntityDraft, type EntityDraft } from './CreateEntityFields.tsx';
import { greetingText, nextWelcomeIndex } from './welcome.ts';

export function entitySummary(company: CompanyProfile, activeCompanyId: string): string {
  const parts = [frameworkLabel(company.accountingFramework), `FY end ${monthName(company.financialYearEndMonth)}`];
  if (company.id === activeCompanyId) parts.push('last active');
  return parts.join(' · ');
}

const PlusIcon = () => (
  <svg viewBox="0 0 24 24" width="100%" height="100%" fill="none" stroke="currentColor" strokeWidth={2.5} strokeLinecap="round">
    <path d="M12 5v14M5 12h14" />
  </svg>
);

const BinIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" aria-hidden="true">
    <path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3" />
  </svg>
);

export function EntityLanding({ onEnteredRegister }: { onEnteredRegister(): void }) {
  const { store, canCreateCompany, setActiveCompany, createCompany, deleteCompanyWithArchive, error, isDesktop } = useCompany();
  const [openingId, setOpeningId] = useState<string | null>(null);
  const [openError, setOpenError] = useState<string | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [draft, setDraft] = useState<EntityDraft>(emptyEntityDraft);
  const [creating, setCreating] = useState(false);
  const [createError, setCreateError] = useState<string | null>(null);
  const [toRemove, setToRemove] = useState<CompanyProfile | null>(null);
  const [deleting, setDeleting] = useState(false);
  const [removeError, setRemoveError] = useState<string | null>(null);
  const [greeting] = useState(() => greetingText(nextWelcomeIndex(), new Date()));

  const open = async (id: string) => {
    setOpenError(null);
    setOpeningId(id);
    try {
      await setActiveCompany(id);
      onEnteredRegister();
    } catch (e) {
      setOpenError(errorText(e));
    } finally {
      setOpeningId(null);
    }
  };

  const create = async () => {
    setCreateError(null);
    setCreating(true);
    try {
      await createCompany(draft.name, draft.framework, draft.month);
      setDraft(emptyEntityDraft);
      setFormOpen(false);
      onEnteredRegister();
    } catch (e) {
      setCreateError(errorText(e));
    } finally {
      setCreating(false);
    }
  };

  const remove = async () => {
    if (!toRemove) return;
    setDeleting(true);
    try {
      await deleteCompanyWithArchive(toRemove.id);
      setToRemove(null);
    } catch (e) {
      setRemoveError(archiveErrorText(errorText(e)));
    } finally {
      setDeleting(false);
    }
  };

  const showForm = () => {
    setFormOpen(true);
    setCreateError(null);
  };

  const companies = store.companies;
  const freeSlots = Math.max(0, maxCompanyProfiles - companies.length);
  const alert = openError ?? error;

  return (
    <div className="adk-picker" data-guide-target="entity-picker" data-testid="entity-picker-page">
      <div className="adk-picker-frame">
        <header className="adk-picker-header">
          <span className="adk-picker-brand">
            <BrandMark size={44} />
            Tolvar Tools
          </span>
          <span className="adk-picker-tool">Leasedesk</span>
        </header>
        <section className="adk-picker-welcome" aria-labelledby="lease-entity-picker-title">
          <div>
            <h1 id="lease-entity-picker-title" className="adk-picker-headline" data-testid="entity-picker-headline">
              {greeting.headline}
            </h1>
            <p className="adk-picker-line" data-testid="entity-picker-welcome">
              {greeting.line}
            </p>
          </div>
          {canCreateCompany ? (
            <PillActionButton icon={<PlusIcon />} label="Create new entity" data-guide-target="entity-picker-create" disabled={!isDesktop} onClick={showForm} />
          ) : (
            <span className="adk-picker-tool">
              {companies.length}/{maxCompanyProfiles} entities
            </span>
          )}
        </section>
        {alert && (
          <div className="adk-picker-alert" role="alert">
            <strong>Could not continue</strong> {alert}
          </div>
        )}
        {!isDesktop && (
          <div className="adk-picker-alert adk-picker-alert-soft" role="status">
            <strong>Desktop app required</strong> Open the desktop Leasedesk to manage reporting entities.
          </div>
        )}
        {formOpen && (
          <div className="adk-picker-form" data-guide-target="company-create">
            <h2 className="m-0 text-base font-bold">Create entity profile</h2>
            <p className="m-0 text-sm text-[color:var(--adk-muted)]">The accounting framework cannot be changed after creation.</p>
            <CreateEntityFields draft={draft} onChange={setDraft} gridClassName="adk-picker-form-grid" wideClassName="adk-picker-form-wide" />
            {createError && <p className="mt-3 text-sm text-red-700">{createError}</p>}
            <div className="mt-4 flex gap-2">
              <button type="button" className="ldk-btn-primary" disabled={creating || draft.name.trim() === '' || !isDesktop} onClick={create}>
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
        <section className="adk-picker-section" aria-label="Reporting entities">
          <h2 className="adk-picker-section-label">Entities</h2>
          {companies.length === 0 ? (
            <div className="adk-picker-empty">
              <h3>No entities found</h3>
              <p>
                Create your first reporting entity to get started. All data stays on this device — nothing is pre-loaded or synced from the cloud.
              </p>
              {canCreateCompany && (
                <button type="button" className="ldk-btn-primary" disabled={!isDesktop} onClick={showForm}>
                  Create your first entity
                </button>
              )}
            </div>
          ) : (
            <ul className="adk-picker-list">
              {companies.map((company, index) => {
                const opening = openingId === company.id;
                return (
                  <li key={company.id} className="adk-picker-row">
                    <button
                      type="button"
                      className="adk-picker-open"
                      aria-label={company.name}
                      aria-busy={opening}
                      disabled={!isDesktop || openingId !== null}
                      onClick={() => open(company.id)}
                    >
                      <span className="adk-picker-number">{String(index + 1).padStart(2, '0')}</span>
                      <span>
                        <span className="adk-picker-name">{company.name}</span>
                        <span className="adk-picker-summary">{entitySummary(company, store.activeCompanyId)}</span>
                        {opening && (
                          <span className="adk-picker-state" aria-live="polite">
                            Opening…
                          </span>
                        )}
                      </span>
                      {opening ? <span className="adk-picker-spinner" aria-hidden="true" /> : <span className="adk-picker-arrow" aria-hidden="true">→</span>}
                    </button>
                    {companies.length > 1 && (
                      <button
                        type="button"
                        className="adk-picker-remove"
                        title="Remove entity"
                        aria-label={`Remove ${company.name}`}
                        disabled={openingId !== null || deleting}
                        onClick={() => {
                          setRemoveError(null);
                          setToRemove(company);
                        }}
                      >
                        <BinIcon />
                      </button>
                    )}
                  </li>
                );
              })}
              {Array.from({ length: freeSlots }, (_, i) => (
                <li key={`slot-${i}`} className="adk-picker-row adk-picker-placeholder" aria-hidden="true">
                  <span className="adk-picker-open">
                    <span className="adk-picker-number">{String(companies.length + i + 1).padStart(2, '0')}</span>
                    <span className="adk-picker-summary">Empty entity slot</span>
                    <span />
                  </span>
                </li>
              ))}
            </ul>
          )}
        </section>
        <p className="adk-picker-foot">Your data stays on your device.</p>
      </div>
      <ArchiveConfirmDialog
        open={toRemove !== null}
        title={ARCHIVE_TITLE}
        message={ARCHIVE_MESSAGE}
        detail={toRemove?.name}
        confirming={deleting}
        error={removeError}
        onCancel={() => {
          if (deleting) return;
          setToRemove(null);
          setRemoveError(null);
        }}
        onConfirm={remove}
      />
    </div>
  );
}
