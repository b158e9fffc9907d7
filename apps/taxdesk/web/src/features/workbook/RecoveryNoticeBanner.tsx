// The notice of a workbook restored from its backup, shown above the tabs until the
// user dismisses it: the older save is what is open now.
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

export function RecoveryNoticeBanner() {
  const { recoveryNotice, dismissRecoveryNotice } = useTaxWorkbook();
  if (recoveryNotice === undefined) return null;
  return (
    <div role="alert" className="tax-alert tax-recovery-notice no-print">
      <p>
        <strong>Restored from the backup.</strong> {recoveryNotice} Review the figures: changes made after that save are not in it.
      </p>
      <button type="button" className="tax-button tax-button-small" onClick={dismissRecoveryNotice}>
        Dismiss
      </button>
    </div>
  );
}
