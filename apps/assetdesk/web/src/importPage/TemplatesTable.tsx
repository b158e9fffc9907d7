// The three import templates with what each is for, the tax template's conditions, and
// the notes on filling one in.
export type TemplateKind = 'accounting' | 'tax' | 'complete';

export interface TemplatesTableProps {
  hasAssets: boolean;
  hasTaxWork: boolean;
  includeSupplied: boolean;
  onIncludeSupplied(include: boolean): void;
  saving: TemplateKind | null;
  onSave(kind: TemplateKind): void;
  onOpenGuide(): void;
  onOpenSmartImport?: () => void;
}

const ROWS: ReadonlyArray<{ kind: TemplateKind; stage: string; name: string; what: string; why: string; action: string }> = [
  {
    kind: 'accounting',
    stage: 'Step 1',
    name: 'Sample template',
    what: 'A blank workbook with one tab per asset class and the exact headers Tolvar reads.',
    why: 'Start here — asset details only. Paste your assets in, then upload it above.',
    action: 'Download sample template',
  },
  {
    kind: 'tax',
    stage: 'Step 2',
    name: 'Tax template',
    what: 'Built from the assets already in this register, with the tax columns left open.',
    why: 'Fill in the tax positions and upload it back. Legacy assets can be left as they are.',
    action: 'Generate tax template',
  },
  {
    kind: 'complete',
    stage: 'Alternative',
    name: 'Complete template',
    what: 'Every column in one workbook — asset details and tax positions together.',
    why: 'Use it to capture everything in a single pass instead of importing twice.',
    action: 'Download complete template',
  },
];

export function TemplatesTable({ hasAssets, hasTaxWork, includeSupplied, onIncludeSupplied, saving, onSave, onOpenGuide, onOpenSmartImport }: TemplatesTableProps) {
  return (
    <section className="adk-card space-y-3" aria-labelledby="adk-import-templates">
      <div>
        <h2 id="adk-import-templates" className="font-bold">
          Import templates
        </h2>
        <p className="adk-muted text-sm">Download a workbook, fill it in, then upload it above.</p>
      </div>
      <table className="adk-table" data-testid="templates-table">
        <thead className="sr-only">
          <tr>
            <th>Template</th>
            <th>What it is and when to use it</th>
            <th>Action</th>
          </tr>
        </thead>
        <tbody>
          {ROWS.map((row) => {
            const tax = row.kind === 'tax';
            const note = tax && !hasAssets ? 'Available once this register has assets.' : tax && !hasTaxWork ? 'Every asset already has a tax position. Tick the box below to export them anyway.' : null;
            return (
              <tr key={row.kind}>
                <td className="w-40">
                  <span className="adk-muted block text-xs font-bold uppercase tracking-wide">{row.stage}</span>
                  <span className="font-semibold">{row.name}</span>
                </td>
                <td className="text-sm">
                  <p>{row.what}</p>
                  <p className="adk-muted">{row.why}</p>
                  {note && <p className="mt-1 text-xs text-amber-800">{note}</p>}
                  {tax && hasAssets && (
                    <label className="mt-1 flex items-center gap-2 text-xs">
                      <input type="checkbox" checked={includeSupplied} disabled={saving !== null} onChange={(e) => onIncludeSupplied(e.target.checked)} />
                      Include assets that already have tax data
                    </label>
                  )}
                </td>
                <td className="w-56 text-right">
                  <button type="button" className="adk-btn" disabled={saving !== null || (tax && (!hasAssets || !hasTaxWork))} onClick={() => onSave(row.kind)}>
                    {saving === row.kind ? 'Saving…' : row.action}
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <p className="text-sm">
        <strong>Filling one in:</strong> save as .xlsx · keep the column headers exactly as they are · one worksheet tab per asset class · plain numbers, no R or $ · a
        unique Reference / Code per asset.
      </p>
      <p className="flex flex-wrap gap-x-4 gap-y-1 text-sm">
        <button type="button" className="adk-link" onClick={onOpenGuide}>
          Full import guide
        </button>
        {onOpenSmartImport && (
          <span>
            Register too large to retype?{' '}
            <button type="button" className="adk-link" onClick={onOpenSmartImport}>
              The Smart Import Assistant converts an existing Excel register for you.
            </button>
          </span>
        )}
      </p>
    </section>
  );
}
