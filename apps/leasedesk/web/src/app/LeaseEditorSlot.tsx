// Where the lease editor opens from the register ("Add New Lease", a lease's row).
// Until the editor is mounted here the page names the lease and offers the way back.
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';

export interface LeaseEditorSlotProps {
  leaseId: string | null;
  viewMode: LeaseViewPreference;
  onSaved(): void;
  onCancel(): void;
  onLeaseIdentityChange(leaseId: string): void;
}

export function LeaseEditorSlot({ leaseId, onCancel }: LeaseEditorSlotProps) {
  return (
    <section className="ldk-panel mx-auto max-w-3xl" data-testid="lease-editor-slot">
      <h1 className="text-xl font-bold text-ink dark:text-slate-100">{leaseId ? 'Edit lease' : 'New lease'}</h1>
      <p className="mt-2 text-sm text-gray-600 dark:text-slate-300">The lease editor is not available in this build.</p>
      <button type="button" className="ldk-btn-secondary mt-4" onClick={onCancel}>
        Back to register
      </button>
    </section>
  );
}
