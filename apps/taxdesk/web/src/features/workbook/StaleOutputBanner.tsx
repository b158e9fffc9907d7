// Shown while the compiled figures are older than the workbook.
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

export function StaleOutputBanner() {
  const { needsRecompile, compileWorkbook } = useTaxWorkbook();
  if (!needsRecompile) return null;
  return (
    <div role="status" className="tax-banner tax-banner-warn no-print" data-guide-target="tax-dirty-banner">
      <div>
        <p className="tax-banner-title">Totals may be stale — recompile to refresh journals, disclosures, and reconciliation figures.</p>
        <p className="tax-banner-text">
          Sign convention: a DTA increase credits tax expense; a DTL increase charges tax expense. Measured deferred rows need an item kind (asset
          or liability) before balances compute.
        </p>
      </div>
      <button type="button" className="tax-button" onClick={() => compileWorkbook()}>
        Recompile
      </button>
    </div>
  );
}
