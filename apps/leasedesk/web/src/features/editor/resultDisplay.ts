// Whether the figures on screen are an unsaved preview, and whether the case export
// is blocked: it is allowed only when the saved result is verified and current and
// the screen shows exactly the saved input and the saved result.
import { exportBlockedText, readinessView } from '../../lib/readiness';
import type { LeaseCalculationResult, LeaseInput, ResultReadiness } from '../../records.ts';

function canonical(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(canonical);
  if (value && typeof value === 'object') {
    const sorted: Record<string, unknown> = {};
    for (const key of Object.keys(value).sort()) {
      const member = (value as Record<string, unknown>)[key];
      if (member !== undefined) sorted[key] = canonical(member);
    }
    return sorted;
  }
  return value;
}

// JSON text with object keys sorted and undefined members left out.
export function canonicalJson(value: unknown): string {
  return JSON.stringify(canonical(value)) ?? 'undefined';
}

const same = (a: unknown, b: unknown) => canonicalJson(a) === canonicalJson(b);

export interface ResultDisplayState {
  hasUnsavedPreview: boolean;
  exportBlockedMessage: string | null;
}

export function resultDisplayState(
  savedReadiness: ResultReadiness | null | undefined,
  savedInput: LeaseInput | null | undefined,
  savedResult: LeaseCalculationResult | null | undefined,
  draft: LeaseInput,
  displayedResult: LeaseCalculationResult | null | undefined,
): ResultDisplayState {
  const differs =
    !savedInput || !savedResult || !displayedResult || !same(savedInput, draft) || !same(savedResult, displayedResult);
  const hasUnsavedPreview = !!displayedResult && (!savedResult || !same(savedResult, displayedResult));
  const exportable = !!savedReadiness && readinessView(savedReadiness).exportable && !differs;
  return { hasUnsavedPreview, exportBlockedMessage: exportable ? null : exportBlockedText };
}
