// The page before any register is open: the registers found in the storage folder.
// The register picker and the terms of use build on the same context.
import { useAppConfigState } from '../providers/AppConfigProvider.tsx';

export function StartPage() {
  const { isLoading, error, registers, registersError, clientsDir } = useAppConfigState();
  return (
    <main className="adk-start min-h-screen bg-paper px-10 py-12 font-sans text-ink">
      <h1 className="text-3xl font-extrabold tracking-tight">Tolvar Assetdesk</h1>
      <p className="mt-2 text-muted">Fixed-asset registers, one per client.</p>
      <section aria-label="Registers" className="mt-8 max-w-2xl rounded-xl border border-line bg-surface p-6">
        {isLoading ? (
          <p data-testid="start-loading">Loading registers…</p>
        ) : error ? (
          <p role="alert" data-testid="start-error">{error}</p>
        ) : (
          <>
            {registersError && <p role="alert">{registersError}</p>}
            {registers.length === 0 ? (
              <p data-testid="start-empty">No registers yet.</p>
            ) : (
              <ul data-testid="start-registers">
                {registers.map((r) => (
                  <li key={r.path} className="py-1">
                    {r.displayName} <span className="text-muted">({r.assetCount})</span>
                  </li>
                ))}
              </ul>
            )}
            {clientsDir && (
              <p className="mt-4 font-mono text-sm text-muted" data-testid="start-clients-dir">
                {clientsDir}
              </p>
            )}
          </>
        )}
      </section>
    </main>
  );
}
