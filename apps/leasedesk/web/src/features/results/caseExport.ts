// The per-lease case CSV export: the command call and what the page makes of its reply.
import { errorText } from '@tolvar/web/bridge';
import { call, isDesktopShell } from '../../commands.ts';
import { caseExportMessage, exportBlockedText } from '../../lib/readiness';
import type { CaseExportOutcome } from '../../records.ts';

export function exportLeaseCaseCsv(activeCompanyId: string, leaseId: string): Promise<CaseExportOutcome> {
  return call('export_lease_case_csv', { activeCompanyId, leaseId });
}

export type CaseExportAnswer =
  | { kind: 'saved'; path: string }
  | { kind: 'cancelled' }
  | { kind: 'error'; message: string; blockReason?: string | null; readinessCode?: string | null };

export interface CaseExportDeps {
  isDesktop: () => boolean;
  exportCase: (activeCompanyId: string, leaseId: string) => Promise<CaseExportOutcome>;
}

const desktopDeps: CaseExportDeps = { isDesktop: isDesktopShell, exportCase: exportLeaseCaseCsv };

// Asks the native side for the export; never throws.
export async function requestCaseExport(
  activeCompanyId: string,
  leaseId: string,
  deps: CaseExportDeps = desktopDeps,
): Promise<CaseExportAnswer> {
  if (!deps.isDesktop()) {
    return { kind: 'error', message: 'Verified saved-result export is available in the desktop application.' };
  }
  try {
    const outcome = await deps.exportCase(activeCompanyId, leaseId);
    if (outcome.status === 'cancelled') return { kind: 'cancelled' };
    if (outcome.status === 'saved') return { kind: 'saved', path: outcome.path ?? '' };
    return {
      kind: 'error',
      blockReason: outcome.blockReason,
      ...(outcome.readinessCode !== null ? { readinessCode: outcome.readinessCode } : {}),
      message: outcome.message || 'This saved result is not ready for export.',
    };
  } catch (error) {
    return { kind: 'error', message: errorText(error) };
  }
}

export type ExportMessage = { kind: 'success' | 'error'; text: string } | null;

// The message line after an export, or the refusal before one is sent.
export async function runCaseExport(
  blockedMessage: string | null,
  activeCompanyId: string | null | undefined,
  leaseId: string | null | undefined,
  deps: CaseExportDeps = desktopDeps,
): Promise<ExportMessage> {
  if (blockedMessage || !activeCompanyId || !leaseId) {
    return { kind: 'error', text: blockedMessage || exportBlockedText };
  }
  const answer = await requestCaseExport(activeCompanyId, leaseId, deps);
  if (answer.kind === 'saved') return { kind: 'success', text: `Case CSV saved to ${answer.path}` };
  if (answer.kind === 'cancelled') return null;
  return { kind: 'error', text: caseExportMessage(answer) };
}
