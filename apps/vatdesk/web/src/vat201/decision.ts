// What to do with a parsed return for the active client: import it at once, or ask
// first and say why. The first matching case wins.
import { parsePeriodCode } from '../store/periods.ts';
import type { PeriodType, VatClient, VatPeriod } from '../store/records.ts';
import { vatNumbersMatch } from '../engine/vatNumbers.ts';

export type ImportConfirmReason = 'row_period_mismatch' | 'replace' | 'missing_tax_period' | 'vat_mismatch' | 'missing_period';

export interface ImportDecision {
  action: 'import_now' | 'confirm';
  periodCode: string;
  detectedPeriodCode: string | null;
  periodMissing: boolean;
  alreadyImported: boolean;
  vatMismatch: boolean;
  reason?: ImportConfirmReason;
}

export interface ImportDetection {
  taxPeriod: string | null;
  vat201VatNumber: string | null;
  selectedPeriodCode: string | null;
  hasCoreValues?: boolean;
}

export function findPeriodByCode(client: VatClient, code: string): VatPeriod | undefined {
  return client.periods.find((period) => period.periodCode === code);
}

export function isCustomCycle(periodType: PeriodType | string): boolean {
  return periodType === 'custom';
}

const present = (text: string | null | undefined) => {
  const trimmed = typeof text === 'string' ? text.trim() : '';
  return trimmed === '' ? null : trimmed;
};

function checkCode(code: string, prefix: string) {
  const parsed = parsePeriodCode(code);
  if (!parsed.valid) throw new Error(`${prefix} ${parsed.error}`);
}

/** Throws on an invalid return or selected period code. */
export function decideVat201Import(client: VatClient, detection: ImportDetection): ImportDecision {
  const returned = present(detection.taxPeriod);
  const selected = present(detection.selectedPeriodCode);
  if (returned !== null) checkCode(returned, 'VAT201 source period is invalid.');
  if (selected !== null) checkCode(selected, 'selected VAT period is invalid.');
  const vatMismatch = !vatNumbersMatch(detection.vat201VatNumber, client.vatNumber);
  const imported = (code: string) => findPeriodByCode(client, code)?.vat201Imported === true;
  const decision = (
    action: ImportDecision['action'],
    periodCode: string,
    periodMissing: boolean,
    alreadyImported: boolean,
    reason?: ImportConfirmReason,
  ): ImportDecision => ({
    action,
    periodCode,
    detectedPeriodCode: returned,
    periodMissing,
    alreadyImported,
    vatMismatch,
    ...(reason ? { reason } : {}),
  });

  if (selected !== null && returned !== null && selected !== returned) {
    return decision('confirm', returned, !findPeriodByCode(client, returned), imported(returned), 'row_period_mismatch');
  }
  if (selected !== null && returned === null) {
    if (detection.hasCoreValues === true && imported(selected)) return decision('confirm', selected, false, true, 'replace');
    return decision('confirm', selected, false, false, 'missing_tax_period');
  }
  if (selected === null && returned === null) return decision('confirm', '', true, false, 'missing_tax_period');

  const target = (returned ?? selected) as string;
  const found = findPeriodByCode(client, target);
  if (found && found.vat201Imported === true) return decision('confirm', target, false, true, 'replace');
  if (found && vatMismatch) return decision('confirm', target, false, false, 'vat_mismatch');
  if (found) return decision('import_now', target, false, false);
  return decision('confirm', target, true, false, 'missing_period');
}
