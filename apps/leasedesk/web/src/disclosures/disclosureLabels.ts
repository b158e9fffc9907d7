// Labels of the combined disclosure.
export function rightOfUseCaption(framework: unknown): string {
  return framework === 'ifrsSme' ? 'Assets held under finance leases' : 'Right-of-use assets';
}

const EXCLUSION_LABELS: Readonly<Record<string, string>> = {
  notVerifiedCurrent: 'Not a freshly verified saved result',
  companyIdentityMismatch: 'Company identity mismatch',
  frameworkMismatch: 'Framework mismatch',
  unsupportedTreatment: 'Unsupported treatment for combined reporting',
  unsupportedLifecycle: 'Unsupported lifecycle event for combined reporting',
  missingRequiredLineage: 'Missing required reporting lineage',
  duplicateStableId: 'Duplicate stable lease identity',
  projectionControlFailure: 'Projection control failure',
};

export function exclusionCodeLabel(code: string): string {
  return EXCLUSION_LABELS[code] ?? code;
}

// The reporting request's failure as text: an error object's message, else the text.
export function disclosureErrorText(error: unknown): string {
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return JSON.stringify(error) ?? String(error);
}
