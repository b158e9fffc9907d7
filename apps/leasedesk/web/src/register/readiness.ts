// How the register names a saved result's readiness, and whether its payments may
// be drawn and exported.
import type { ResultReadiness } from '../commands/types.ts';

const RECALCULATE = 'Recalculate and save before using accounting exports.';
const REVIEW = 'Recalculate the lease or obtain technical review before using accounting outputs.';
const UNSUPPORTED = 'Saved calculation uses an unsupported version or context';

export const readinessLabels: Readonly<Record<string, { label: string; correctiveAction: string }>> = {
  missingResult: { label: 'No saved calculation', correctiveAction: RECALCULATE },
  danglingProvenance: { label: 'Saved calculation cannot be verified', correctiveAction: REVIEW },
  legacyUnverified: { label: 'Saved calculation not yet verified', correctiveAction: RECALCULATE },
  unsupportedProvenanceSchema: { label: UNSUPPORTED, correctiveAction: REVIEW },
  unsupportedResultSchema: { label: UNSUPPORTED, correctiveAction: REVIEW },
  unsupportedFingerprintSchema: { label: UNSUPPORTED, correctiveAction: REVIEW },
  unsupportedHashAlgorithm: { label: UNSUPPORTED, correctiveAction: REVIEW },
  unsupportedEngineRevision: { label: UNSUPPORTED, correctiveAction: REVIEW },
  unsupportedCurrency: { label: UNSUPPORTED, correctiveAction: REVIEW },
  sourceRecordMismatch: { label: 'Saved calculation failed integrity checks', correctiveAction: REVIEW },
  frameworkMismatch: { label: UNSUPPORTED, correctiveAction: REVIEW },
  contextChanged: { label: 'Saved calculation is out of date', correctiveAction: RECALCULATE },
  inputChanged: { label: 'Saved calculation is out of date', correctiveAction: RECALCULATE },
  resultIntegrityFailure: { label: 'Saved calculation failed integrity checks', correctiveAction: REVIEW },
  malformedResult: { label: 'Saved calculation cannot be verified', correctiveAction: REVIEW },
  verifiedCurrent: { label: 'Verified saved calculation', correctiveAction: '' },
  liveUnsavedPreview: { label: 'Unsaved preview', correctiveAction: RECALCULATE },
};

export interface ReadinessView {
  label: string;
  correctiveAction: string;
  explanation: string;
  blocking: boolean;
  exportable: boolean;
}

export function readinessView(readiness: ResultReadiness | undefined | null): ReadinessView {
  const code = readiness?.code ?? 'missingResult';
  const labels = readinessLabels[code] ?? { label: 'Saved calculation cannot be verified', correctiveAction: REVIEW };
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
