// The header's "Compliance" button and the engine compliance statement it opens.
import { useState } from 'react';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export const COMPLIANCE_TEXT =
  'Tolvar Leasedesk V2.0-stable. The calculation engine was validated against the published illustrative examples of the standards it covers. ' +
  'In-Scope: Fixed/Index-linked, Mods (CPI/Ext/Term), Exemptions. Out-of-Scope: Purchase Options, RVGs, Subleases, Impairment. Final audit judgment rests with the User.';

export function ComplianceDialog() {
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  const backdrop = useBackdropDismiss(close);
  useEscape(open, close);
  return (
    <>
      <button type="button" className="ldk-btn-disclaimer ldk-btn-ghost" aria-haspopup="dialog" aria-expanded={open} onClick={() => setOpen(true)}>
        Compliance
      </button>
      {open && (
        <div className="ldk-modal-overlay" {...backdrop}>
          <div className="ldk-modal ldk-modal-disclaimer" role="dialog" aria-modal="true" aria-labelledby="ldk-compliance-title">
            <div className="flex items-center justify-between gap-4">
              <h2 id="ldk-compliance-title" className="text-base font-bold text-ink dark:text-slate-100">
                Engine compliance
              </h2>
              <button type="button" className="ldk-btn-ghost" aria-label="Close compliance disclaimer" onClick={close}>
                Close
              </button>
            </div>
            <p className="mt-3 text-sm text-gray-700 dark:text-slate-300">{COMPLIANCE_TEXT}</p>
          </div>
        </div>
      )}
    </>
  );
}
