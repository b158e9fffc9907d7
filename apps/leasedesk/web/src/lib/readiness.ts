// What the page says about a saved result's readiness, and whether it may be exported:
// one table of labels for the register, the editor and the exports.
import type { ReadinessCode, ResultReadiness } from '../records.ts';

const recalculateAndSave = 'Recalculate and save before using accounting exports.';
const recalculateOrReview = 'Recalculate the lease or obtain technical review before using accounting outputs.';
const unsupported = 'Saved calculation uses an unsupported version or context';
const integrity = 'Saved calculation failed integrity checks';
const unverifiable = 'Saved calculation cannot be verified';
const outOfDate = 'Saved calculation is out of date';

// The page's own label and corrective action per readiness code.
export const readinessLabels: Record<ReadinessCode, { label: string; correctiveAction: string }> = {
  missingResult: { label: 'No saved calculation', correctiveAction: recalculateAndSave },
  danglingProvenance: { label: unverifiable, correctiveAction: recalculateOrReview },
  legacyUnverified: { label: 'Saved calculation not yet verified', correctiveAction: recalculateAndSave },
  unsupportedProvenanceSchema: { label: unsupported, correctiveAction: recalculateOrReview },
  unsupportedResultSchema: { label: unsupported, correctiveAction: recalculateOrReview },
  unsupportedFingerprintSchema: { label: unsupported, correctiveAction: recalculateOrReview },
  unsupportedHashAlgorithm: { label: unsupported, correctiveAction: recalculateOrReview },
  unsupportedEngineRevision: { label: unsupported, correctiveAction: recalculateOrReview },
  unsupportedCurrency: { label: unsupported, correctiveAction: recalculateOrReview },
  sourceRecordMismatch: { label: integrity, correctiveAction: recalculateOrReview },
  frameworkMismatch: { label: unsupported, correctiveAction: recalculateOrReview },
  contextChanged: { label: outOfDate, correctiveAction: recalculateAndSave },
  inputChanged: { label: outOfDate, correctiveAction: recalculateAndSave },
  resultIntegrityFailure: { label: integrity, correctiveAction: recalculateOrReview },
  malformedResult: { label: unverifiable, correctiveAction: recalculateOrReview },
  verifiedCurrent: { label: 'Verified saved calculation', correctiveAction: '' },
  liveUnsavedPreview: { label: 'Unsaved preview', correctiveAction: recalculateAndSave },
};

export interface ReadinessView {
  label: string;
  correctiveAction: string;
  explanation: string;
  blocking: boolean;
  exportable: boolean;
}

// A code the page does not know reads as one it cannot verify.
function labelsFor(code: string) {
  return readinessLabels[code as ReadinessCode] ?? readinessLabels.malformedResult;
}

// A lease without any readiness reads as one with no saved calculation, blocking.
export function readinessView(readiness: ResultReadiness | null | undefined): ReadinessView {
  const code = readiness?.code ?? 'missingResult';
  const { label, correctiveAction } = labelsFor(code);
  const blocking = readiness?.blocking ?? true;
  return {
    label,
    correctiveAction,
    explanation: readiness?.explanation ?? '',
    blocking,
    exportable: code === 'verifiedCurrent' && blocking === false,
  };
}

// The label and its corrective action as one line.
export function readinessReason(view: ReadinessView): string {
  return [view.label, view.correctiveAction].filter((t) => t !== '').join(' — ');
}

export const exportBlockedText = 'Save and recalculate a verified result before exporting.';

export interface CaseExportError {
  message: string;
  blockReason?: string | null;
  readinessCode?: string | null;
}

// The red line shown after a failed or refused case export.
export function caseExportMessage(error: CaseExportError): string {
  if (error.readinessCode && error.readinessCode !== 'verifiedCurrent') {
    const { label, correctiveAction } = labelsFor(error.readinessCode);
    return `${label}. ${correctiveAction}`;
  }
  if (error.blockReason === 'resultNotVerified') return exportBlockedText;
  return `Export failed: ${error.message}`;
}
