// The Recompile button each worksheet opens with, and the note that changes wait for it.
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';

export function RecompileButton() {
  const { compileWorkbook } = useTaxWorkbook();
  return (
    <button type="button" className="tax-button tax-button-small" onClick={() => compileWorkbook()}>
      Recompile
    </button>
  );
}

export function PendingRecompileNote() {
  const { needsRecompile } = useTaxWorkbook();
  if (!needsRecompile) return null;
  return <p className="tax-warn-box">Changes are waiting to be recompiled.</p>;
}
