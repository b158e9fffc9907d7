// The five steps of scrubber's flow, in order. The step bar shows progress only.
export type StepId = 'welcome' | 'project' | 'review' | 'export' | 'summary';

export const STEPS: ReadonlyArray<{ id: StepId; label: string }> = [
  { id: 'welcome', label: 'Project' },
  { id: 'project', label: 'Workbooks & scan' },
  { id: 'review', label: 'Review' },
  { id: 'export', label: 'Export' },
  { id: 'summary', label: 'Summary' },
];

export const BUSY = {
  create: 'Creating project and encrypting vault…',
  open: 'Unlocking vault…',
  addFiles: 'Adding files…',
  scan: 'Scanning workbooks locally…',
  save: 'Saving project…',
  export: 'Sanitizing and exporting… this stays on your machine',
  restore: 'Scanning placeholders and creating a restored copy…',
} as const;

/** The banner after adding files: rejections win over duplicates; null when neither. */
export function addFilesMessage(duplicates: readonly string[], rejected: readonly string[], baseName: (path: string) => string): string | null {
  if (rejected.length > 0) return `Only Excel (.xlsx) files are supported in this version. Skipped: ${rejected.map(baseName).join(', ')}`;
  if (duplicates.length > 0) return `Already imported: ${duplicates.map(baseName).join(', ')}`;
  return null;
}

export const scanFailureMessage = (failed: number) => `${failed} file(s) could not be read - see the file list. The rest were scanned.`;
