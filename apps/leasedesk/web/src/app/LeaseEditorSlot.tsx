// Where the lease editor opens from the register ("Add New Lease", a lease's row),
// with the result tabs as its calculations panel. A saved lease is read whole first
// (the register list carries only what its rows show); the editor then starts from it.
import { useEffect, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import { BackButton } from '../components/BackButton.tsx';
import { LeaseEditorPage } from '../features/editor/page/LeaseEditorPage.tsx';
import { LeaseResultTabs } from '../features/results/LeaseResultTabs.tsx';
import { useLeaseRegister } from '../providers/LeaseRegisterProvider.tsx';

export interface LeaseEditorSlotProps {
  leaseId: string | null;
  viewMode: LeaseViewPreference;
  onSaved(): void;
  onCancel(): void;
  onLeaseIdentityChange(leaseId: string): void;
}

export function LeaseEditorSlot({ leaseId, viewMode, onSaved, onCancel, onLeaseIdentityChange }: LeaseEditorSlotProps) {
  const { getLease, openLease } = useLeaseRegister();
  // Once the editor has started it stays, whatever later happens to the lease it opened.
  const [ready, setReady] = useState(() => leaseId === null || getLease(leaseId) !== undefined);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    if (ready || leaseId === null) return;
    let current = true;
    openLease(leaseId).then(
      () => current && setReady(true),
      (error: unknown) => current && setFailure(errorText(error)),
    );
    return () => {
      current = false;
    };
    // Read once, for the lease this editor was opened with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <div className="h-[calc(100vh-4rem)]" data-testid="lease-editor-slot">
      {ready ? (
        <LeaseEditorPage
          leaseId={leaseId}
          renderResults={(results) => <LeaseResultTabs {...results} />}
          viewMode={viewMode === 'full' ? 'full' : 'split'}
          onSaved={onSaved}
          onCancel={onCancel}
          onLeaseIdentityChange={onLeaseIdentityChange}
        />
      ) : failure ? (
        <div className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center">
          <p role="alert" className="ldk-callout">
            The lease could not be opened: {failure}
          </p>
          <BackButton label="Back to register" onClick={onCancel} />
        </div>
      ) : (
        <div className="flex h-full items-center justify-center text-sm text-gray-500 dark:text-slate-400">Loading lease…</div>
      )}
    </div>
  );
}
