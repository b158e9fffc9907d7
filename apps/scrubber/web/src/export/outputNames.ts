// Names of the files an export writes.
import type { ScanWarning } from '../project/projectFile.ts';
import type { Replacer } from './replacer.ts';

export const SANITIZED_SUFFIX = '.sanitized.xlsx';

/** Characters no file name may hold become spaces; white space collapsed; at most 120 characters. */
export function safeFileName(text: string): string {
  // eslint-disable-next-line no-control-regex
  const cleaned = text.replace(/[<>:"/\\|?*\u0000-\u001f]/g, ' ').replace(/\s+/g, ' ').trim().slice(0, 120);
  return cleaned === '' ? 'untitled' : cleaned;
}

export interface OutputName {
  fileName: string;
  warning?: ScanWarning;
}

/**
 * The source name with the suffix, or a neutral "workbook-NN" when the name held an
 * approved value: a placeholder beside the rest of a client's file name ("Person-0001
 * T payroll") still says whose file it is, and a value left standing says it outright.
 */
export function outputFileName(source: string, replacer: Replacer, position: number, suffix = SANITIZED_SUFFIX): OutputName {
  const dot = source.lastIndexOf('.');
  const stem = dot > 0 ? source.slice(0, dot) : source;
  const replaced = replacer.apply(stem);
  if (replaced.count === 0 && !replacer.containsSensitive(replaced.text)) return { fileName: `${safeFileName(stem)}${suffix}` };
  const number = String(position + 1).padStart(2, '0');
  const unmapped = replacer.containsSensitive(replaced.text);
  return {
    fileName: `workbook-${number}${suffix}`,
    warning: {
      code: unmapped ? 'filename-sensitive' : 'filename-neutral',
      fileName: source,
      message: unmapped
        ? `A file name appears to contain sensitive data that is not fully mapped. Output was written with a neutral name (workbook-${number}). The original name is recorded only in the local detailed report.`
        : `A file name held a value that this export replaces. Output was written with a neutral name (workbook-${number}). The original name is recorded only in the local detailed report.`,
    },
  };
}
