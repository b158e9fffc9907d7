// The list of blocking issues above the lease form, and the move of focus to the
// field an issue names.
import type { ValidationIssue } from './validation';

// Focuses the issue's field on the next animation frame, scrolled smoothly to the
// centre of its scrolling area; nothing when the issue names no field.
export function focusIssue(found: ValidationIssue | null | undefined): void {
  const target = found?.focusTarget;
  if (!target) return;
  requestAnimationFrame(() => {
    const element = document.getElementById(target);
    if (!element) return;
    element.scrollIntoView?.({ behavior: 'smooth', block: 'center' });
    element.focus({ preventScroll: true });
  });
}

export function ValidationSummary({
  issues,
  onFocusIssue,
}: {
  issues: ValidationIssue[];
  onFocusIssue: (found: ValidationIssue) => void;
}) {
  const blocking = issues.filter((found) => found.blocking);
  if (blocking.length === 0) return null;
  return (
    <div className="ldk-callout-error" role="alert" aria-live="assertive" data-guide-target="lease-validation-summary">
      <h3 className="font-semibold">This lease needs attention</h3>
      <p>
        {blocking.length} {blocking.length === 1 ? 'blocking item' : 'blocking items'}. Start with: {blocking[0].remedy}
      </p>
      <ul className="mt-2 flex flex-col gap-2">
        {blocking.map((found, index) => (
          <li key={`${found.code}-${index}`}>
            {found.focusTarget ? (
              <button type="button" className="underline text-left" onClick={() => onFocusIssue(found)}>
                {found.message}
              </button>
            ) : (
              <span>{found.message}</span>
            )}
            <div className="text-xs">{found.remedy}</div>
          </li>
        ))}
      </ul>
    </div>
  );
}
