// One line telling whether the saved result is verified and whether the figures on
// screen are an unsaved preview.
import { readinessView } from '../../lib/readiness';
import type { ResultReadiness } from '../../records.ts';

const severityClass = { error: 'text-red-700', warning: 'text-amber-700', info: '' } as const;

export function ResultStatusStrip({
  savedReadiness,
  hasUnsavedPreview,
}: {
  savedReadiness?: ResultReadiness | null;
  hasUnsavedPreview: boolean;
}) {
  if (!savedReadiness && !hasUnsavedPreview) return null;
  const view = savedReadiness ? readinessView(savedReadiness) : null;
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 border-b border-gray-200 bg-surface px-6 py-2 text-sm dark:border-slate-700 dark:bg-slate-900" data-guide-target="lease-result-status">
      {savedReadiness && view && (
        <span className={severityClass[savedReadiness.severity] ?? ''} aria-label={`Saved result readiness: ${view.label}`}>
          Saved result: {view.label}
        </span>
      )}
      {view?.blocking && (
        <span>
          {view.explanation} {view.correctiveAction}
        </span>
      )}
      {hasUnsavedPreview && (
        <span className="text-amber-700" aria-label="Displayed result state: Unsaved preview">
          Displayed output: Unsaved preview
        </span>
      )}
    </div>
  );
}
