// The bar across the top of every page but the entity landing.
import { useState } from 'react';
import { AuditTrailPanel } from '../features/audit/AuditTrailPanel.tsx';
import { BackButton } from '../components/BackButton.tsx';
import { BrandMark } from '../components/BrandMark.tsx';
import { ComplianceDialog } from './ComplianceDialog.tsx';
import { LeaseViewSelector, type LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import { ReadyIndicator } from '../components/ReadyIndicator.tsx';
import type { Page } from '../lib/pages.ts';

export interface WorkspaceHeaderProps {
  currentView: Page;
  editingLeaseId: string | null;
  onBackToRegister(): void;
  onSwitchEntity?(): void;
  onOpenSystemAudit(): void;
  onOpenGuide?(): void;
  onOpenGuideLanding?(): void;
  leaseViewPreference?: LeaseViewPreference;
  effectiveLeaseView?: LeaseViewPreference;
  onLeaseViewPreferenceChange?(value: LeaseViewPreference): void;
}

export function headerTitle(view: Page, editingLeaseId: string | null): { title: string; subtitle?: string } {
  if (view === 'detail') return { title: editingLeaseId ? 'Edit lease' : 'New lease' };
  if (view === 'audit') return { title: 'System Audit Log', subtitle: 'Immutable system event history' };
  return { title: 'Lease Register' };
}

export function WorkspaceHeader({
  currentView,
  editingLeaseId,
  onBackToRegister,
  onSwitchEntity,
  onOpenSystemAudit,
  onOpenGuide,
  onOpenGuideLanding,
  leaseViewPreference = 'split',
  effectiveLeaseView,
  onLeaseViewPreferenceChange,
}: WorkspaceHeaderProps) {
  const [auditOpen, setAuditOpen] = useState(false);
  const onRegister = currentView === 'dashboard';
  const { title, subtitle } = headerTitle(currentView, editingLeaseId);
  const effective = effectiveLeaseView ?? leaseViewPreference;
  return (
    <header className="flex h-16 shrink-0 items-center justify-between gap-4 border-b border-gray-200 bg-surface px-4 dark:border-slate-800 dark:bg-slate-900">
      <div className="flex min-w-0 items-center gap-3">
        <button type="button" title="Tolvar Leasedesk" className="flex items-center gap-2 text-left" onClick={() => onOpenGuideLanding?.()}>
          <BrandMark />
          <span className="leading-tight">
            <span className="block font-bold text-tolvar-blue dark:text-slate-100">Tolvar</span>
            <span className="block text-xs text-gray-500 dark:text-slate-400">Leasedesk</span>
          </span>
        </button>
        {!onRegister && (
          <>
            <span className="mx-1 h-8 w-px bg-gray-200 dark:bg-slate-700" aria-hidden="true" />
            <BackButton label="Back to register" onClick={onBackToRegister} />
            <div className="min-w-0">
              <p className="truncate font-semibold text-ink dark:text-slate-100">{title}</p>
              {subtitle && <p className="truncate text-xs text-gray-500 dark:text-slate-400">{subtitle}</p>}
            </div>
          </>
        )}
      </div>
      <div className="flex items-center gap-2">
        {onRegister && <ReadyIndicator />}
        {onRegister && onSwitchEntity && (
          <button type="button" className="ldk-btn-ghost" data-guide-target="switch-entity" onClick={onSwitchEntity}>
            Switch entity
          </button>
        )}
        {currentView === 'detail' && onLeaseViewPreferenceChange && (
          <div className="hidden items-center gap-2 md:flex">
            <span className="text-xs text-gray-500 dark:text-slate-400">View</span>
            <LeaseViewSelector
              value={effective}
              onChange={onLeaseViewPreferenceChange}
              title={
                effective !== leaseViewPreference
                  ? 'Full form is used at this window width. Your split-view preference is preserved for wider windows.'
                  : 'Choose how lease inputs and calculations share the workspace.'
              }
            />
          </div>
        )}
        {onOpenGuide && (
          <button type="button" className="ldk-btn-ghost" data-guide-target="header-guide" onClick={onOpenGuide}>
            Guide
          </button>
        )}
        {onRegister && (
          <>
            <button type="button" className="ldk-btn-ghost" aria-haspopup="dialog" aria-expanded={auditOpen} onClick={() => setAuditOpen(true)}>
              Audit Trail
            </button>
            <ComplianceDialog />
            <button type="button" className="ldk-btn-ghost" data-guide-target="header-system-audit" onClick={onOpenSystemAudit}>
              System Audit Log
            </button>
          </>
        )}
      </div>
      <AuditTrailPanel open={auditOpen} onClose={() => setAuditOpen(false)} />
    </header>
  );
}
