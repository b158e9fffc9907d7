// Where the lease editor opens from the register ("Add New Lease", a lease's row).
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import { LeaseEditorPage } from '../editor/page/LeaseEditorPage.tsx';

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
        viewMode={viewMode === 'full' ? 'full' : 'split'}
        onSaved={onSaved}
        onCancel={onCancel}
        onLeaseIdentityChange={onLeaseIdentityChange}
      />
    </div>
  );
}
