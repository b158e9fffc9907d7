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

/** The replaced source name with the suffix, or a neutral "workbook-NN" when an approved value still stands in it. */
export function outputFileName(source: string, replacer: Replacer, position: number, suffix = SANITIZED_SUFFIX): OutputName {
  const dot = source.lastIndexOf('.');
  const stem = dot > 0 ? source.slice(0, dot) : source;
  const replaced = replacer.apply(stem).text;
  if (replacer.containsSensitive(replaced)) {
    const number = String(position + 1).padStart(2, '0');
    return {
      fileName: `workbook-${number}${suffix}`,
      warning: {
        code: 'filename-sensitive',
        fileName: source,
        message: `A file name appears to contain sensitive data that is not fully mapped. Output was written with a neutral name (workbook-${number}). The original name is recorded only in the local detailed report.`,
      },
    };
  }
  return { fileName: `${safeFileName(replaced)}${suffix}` };
}
