// How the register names a saved result's readiness, and whether its payments may
// be drawn and exported. The labels are the editor's; a lease without any readiness
// reads as one with no saved calculation.
import type { ResultReadiness } from '../records.ts';
import { readinessLabels } from '../editor/readiness';

export interface ReadinessView {
  label: string;
  correctiveAction: string;
  explanation: string;
  blocking: boolean;
  exportable: boolean;
}

export function readinessView(readiness: ResultReadiness | undefined | null): ReadinessView {
  const code = readiness?.code ?? 'missingResult';
  const labels =
    (readinessLabels as Readonly<Record<string, { label: string; correctiveAction: string }>>)[code] ??
    readinessLabels.malformedResult;
  const blocking = readiness?.blocking ?? true;
  return {
    ...labels,
    explanation: readiness?.explanation ?? '',
    blocking,
    exportable: code === 'verifiedCurrent' && !blocking,
  };
}

export function readinessReason(view: ReadinessView): string {
  return [view.label, view.correctiveAction].filter((t) => t !== '').join(' — ');
}
