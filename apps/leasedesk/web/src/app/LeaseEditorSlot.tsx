// Where the lease editor opens from the register ("Add New Lease", a lease's row),
// with the result tabs as its calculations panel.
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import { LeaseEditorPage } from '../features/editor/page/LeaseEditorPage.tsx';
import { LeaseResultTabs } from '../features/results/LeaseResultTabs.tsx';

export interface LeaseEditorSlotProps {
  leaseId: string | null;
  viewMode: LeaseViewPreference;
  onSaved(): void;
  onCancel(): void;
  onLeaseIdentityChange(leaseId: string): void;
}

export function LeaseEditorSlot({ leaseId, viewMode, onSaved, onCancel, onLeaseIdentityChange }: LeaseEditorSlotProps) {
  return (
    <div className="h-[calc(100vh-4rem)]" data-testid="lease-editor-slot">
      <LeaseEditorPage
        leaseId={leaseId}
        renderResults={(results) => <LeaseResultTabs {...results} />}
        viewMode={viewMode === 'full' ? 'full' : 'split'}
        onSaved={onSaved}
        onCancel={onCancel}
        onLeaseIdentityChange={onLeaseIdentityChange}
      />
    </div>
  );
}
