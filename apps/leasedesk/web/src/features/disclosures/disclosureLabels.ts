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
