// The first page: the workspace's reporting entities on the shared start-up picker,
// from which the user opens a register, creates an entity or removes one after
// saving its archive.
import { useState } from 'react';
import { ArchiveConfirmDialog } from '@tolvar/web/dialog/ArchiveConfirmDialog.tsx';
import { RegisterPicker, type RegisterPickerTexts } from '@tolvar/web/picker/RegisterPicker.tsx';
import { useCompanyActions } from '@tolvar/web/picker/useCompanyActions.ts';
import { BrandMark } from '../../components/BrandMark.tsx';
import { useCompany } from '../../providers/CompanyProvider.tsx';
import type { CompanyProfile } from '../../records.ts';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, archiveErrorText, frameworkLabel, maxCompanyProfiles, monthName } from '../../lib/leaseDefaults.ts';
import { CreateEntityFields, emptyEntityDraft, type EntityDraft } from './CreateEntityFields.tsx';
import { greetingText, nextWelcomeIndex } from './welcome.ts';

export function entitySummary(company: CompanyProfile, activeCompanyId: string): string {
  const parts = [frameworkLabel(company.accountingFramework), `FY end ${monthName(company.financialYearEndMonth)}`];
  if (company.id === activeCompanyId) parts.push('last active');
  return parts.join(' · ');
}

const texts: RegisterPickerTexts = {
  product: 'Tolvar Tools',
  tool: 'Leasedesk',
  create: 'Create new entity',
  alertTitle: 'Could not continue',
  section: 'Entities',
  sectionLabel: 'Reporting entities',
  opening: 'Opening…',
  remove: 'Remove entity',
  removeName: (name) => `Remove ${name}`,
  emptySlot: 'Empty entity slot',
  emptyTitle: 'No entities found',
  emptyText: 'Create your first reporting entity to get started. All data stays on this device — nothing is pre-loaded or synced from the cloud.',
  foot: 'Your data stays on your device.',
};

const marks = {
  pageTestId: 'entity-picker-page',
  pageTarget: 'entity-picker',
  headlineTestId: 'entity-picker-headline',
  lineTestId: 'entity-picker-welcome',
  createTarget: 'entity-picker-create',
  formTarget: 'company-create',
};

export function EntityLanding({ onEnteredRegister }: { onEnteredRegister(): void }) {
  const { store, canCreateCompany, setActiveCompany, createCompany, deleteCompanyWithArchive, error, isDesktop } = useCompany();
  const [greeting] = useState(() => greetingText(nextWelcomeIndex(), new Date()));
  const actions = useCompanyActions<CompanyProfile, EntityDraft>({
    open: setActiveCompany,
    create: (draft) => createCompany(draft.name, draft.framework, draft.month),
    remove: (company) => deleteCompanyWithArchive(company.id),
    emptyDraft: emptyEntityDraft,
    onOpened: onEnteredRegister,
    onCreated: onEnteredRegister,
    removeFailureText: archiveErrorText,
  });
  const companies = store.companies;

  const form = actions.formOpen && (
    <>
      <h2 className="m-0 text-base font-bold">Create entity profile</h2>
      <p className="m-0 text-sm text-[color:var(--adk-muted)]">The accounting framework cannot be changed after creation.</p>
      <CreateEntityFields draft={actions.draft} onChange={actions.setDraft} gridClassName="adk-picker-form-grid" wideClassName="adk-picker-form-wide" />
      {actions.createError && <p className="mt-3 text-sm text-red-700">{actions.createError}</p>}
      <div className="mt-4 flex gap-2">
        <button type="button" className="ldk-btn-primary" disabled={actions.creating || actions.draft.name.trim() === '' || !isDesktop} onClick={actions.create}>
          {actions.creating ? 'Creating…' : 'Create entity'}
        </button>
        <button type="button" className="ldk-btn-ghost" onClick={actions.hideForm}>
          Cancel
        </button>
      </div>
    </>
  );

  return (
    <RegisterPicker
      texts={texts}
      mark={<BrandMark size={44} />}
      greeting={greeting}
      headlineId="lease-entity-picker-title"
      marks={marks}
      entries={companies.map((c) => ({ id: c.id, name: c.name, summary: entitySummary(c, store.activeCompanyId) }))}
      slots={maxCompanyProfiles}
      canCreate={canCreateCompany}
      createDisabled={!isDesktop}
      onCreate={actions.showForm}
      capacity={`${companies.length}/${maxCompanyProfiles} entities`}
      alert={actions.openError ?? error}
      notice={isDesktop ? null : { title: 'Desktop app required', text: 'Open the desktop Leasedesk to manage reporting entities.' }}
      form={form || null}
      emptyAction={
        <button type="button" className="ldk-btn-primary" disabled={!isDesktop} onClick={actions.showForm}>
          Create your first entity
        </button>
      }
      openingId={actions.openingId}
      openDisabled={!isDesktop}
      onOpen={(id) => void actions.open(id)}
      canRemove={companies.length > 1}
      removeDisabled={actions.removing}
      onRemove={(entry) => {
        const company = companies.find((c) => c.id === entry.id);
        if (company) actions.askRemove(company);
      }}
    >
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
    </RegisterPicker>
  );
}
