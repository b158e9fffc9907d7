// Writing a parsed return into a period as its new active source. Earlier sources stay
// as superseded history with the reason they were replaced; the period's values are the
// new return's alone.
import { createEmptyVat201Values, createVatPeriod } from '../store/factories.ts';
import { newRecordId, nowTimestamp } from '../store/ids.ts';
import { parsePeriodCode } from '../store/periods.ts';
import type { Vat201Confidence, Vat201Source, Vat201Values, VatClient, VatPeriod } from '../store/records.ts';
import { textOf } from '../engine/amounts.ts';
import { findPeriodByCode } from './decision.ts';

export interface Vat201ImportOptions {
  sourceFileName: string;
  parseWarnings: string[];
  replace: boolean;
  vatMismatch: boolean;
  targetPeriodCode?: string;
  parserConfidence?: Vat201Confidence;
  replacementReason?: string;
  actionBy?: string;
}

export interface Vat201ImportResult {
  client: VatClient;
  periodId: string;
  periodCode: string;
  annualCoverageChanged: boolean;
}

export interface RecordSourceOptions {
  sourceFileName: string;
  warnings: string[];
  replace: boolean;
  parserConfidence?: Vat201Confidence;
  acceptedVatNumberMismatch: boolean;
  acceptedPeriodMismatch: boolean;
  replacementReason?: string;
  actionBy?: string;
}

/** The blank record with every value the return gave laid over it. */
function overlay(values: Partial<Vat201Values>): Vat201Values {
  return { ...createEmptyVat201Values(), ...values };
}

/** A period that holds a VAT201 is returned as it is unless `replace` is set. */
export function recordVat201Source(period: VatPeriod, values: Partial<Vat201Values>, options: RecordSourceOptions): VatPeriod {
  if (period.vat201Imported === true && !options.replace) return period;
  const reason = (options.replacementReason ?? '').trim();
  if (period.vat201Imported === true && reason === '') {
    throw new Error('A replacement reason is required before replacing an imported VAT201.');
  }
  const now = nowTimestamp();
  const id = newRecordId();
  const warnings = [...options.warnings];
  const earlier = period.vat201Sources.map((source) =>
    source?.active === true
      ? { ...source, active: false, supersededAt: now, supersededBySourceId: id, replacementReason: reason === '' ? null : reason }
      : source,
  );
  const parsedValues = overlay(values);
  const source: Vat201Source = {
    id,
    sourceFileName: options.sourceFileName,
    sourceVatNumber: parsedValues.vatNumber,
    sourcePeriod: parsedValues.taxPeriod,
    importedAt: now,
    parsedValues,
    parserWarnings: warnings,
    parserConfidence: options.parserConfidence ?? (warnings.length > 0 ? 'low' : 'high'),
    actionBy: options.actionBy || null,
    acceptedVatNumberMismatch: options.acceptedVatNumberMismatch,
    acceptedPeriodMismatch: options.acceptedPeriodMismatch,
    acceptedWarnings: [...warnings],
    acceptedAt: warnings.length > 0 ? now : null,
    active: true,
    supersededAt: null,
    supersededBySourceId: null,
    replacementReason: null,
  };
  return {
    ...period,
    vat201Imported: true,
    vat201SourceFileName: options.sourceFileName,
    vat201ImportWarnings: [...warnings],
    vat201ManuallyEdited: false,
    vat201ActiveSourceId: id,
    vat201Sources: [...earlier, source],
    vat201ManualOverrides: period.vat201ManualOverrides,
    vat201: overlay(values),
    status: warnings.length > 0 ? 'Review required' : 'Incomplete',
  };
}

const periodError = (code: string) => parsePeriodCode(code).error;

/** Throws on an invalid period code or a replacement without a reason. */
export function applyVat201Import(client: VatClient, values: Partial<Vat201Values>, options: Vat201ImportOptions): Vat201ImportResult {
  const ownPeriod = (values.taxPeriod ?? '').trim();
  const targetCode = ((options.targetPeriodCode ?? '').trim() || ownPeriod).trim();
  const targetError = periodError(targetCode);
  if (targetError !== null) throw new Error(targetError);
  if (ownPeriod !== '') {
    const ownError = periodError(ownPeriod);
    if (ownError !== null) throw new Error(`The VAT201 source period is invalid. ${ownError}`);
  }

  let periods = client.periods;
  let target = findPeriodByCode(client, targetCode);
  const heldVat201 = target?.vat201Imported === true;
  if (!target) {
    target = createVatPeriod(targetCode, client.periodType);
    periods = [...periods, target].sort((a, b) => (a.periodCode < b.periodCode ? -1 : a.periodCode > b.periodCode ? 1 : 0));
  }

  const imported: Partial<Vat201Values> = ownPeriod === '' ? { ...values, taxPeriod: targetCode } : values;
  const warnings = [...options.parseWarnings];
  if (options.vatMismatch) {
    const theirs = values.vatNumber || '—';
    const ours = textOf(client.vatNumber) || '—';
    warnings.push(`The VAT number on this VAT201 (${theirs}) does not match the active client (${ours}).`);
  }
  const updated = recordVat201Source(target, imported, {
    sourceFileName: options.sourceFileName,
    warnings,
    replace: options.replace || !heldVat201,
    parserConfidence: options.parserConfidence,
    acceptedVatNumberMismatch: options.vatMismatch,
    acceptedPeriodMismatch: ownPeriod !== '' && ownPeriod !== targetCode,
    replacementReason: options.replacementReason,
    actionBy: options.actionBy,
  });
  const original = target;
  return {
    client: { ...client, periods: periods.map((period) => (period === original ? updated : period)), updatedAt: nowTimestamp() },
    periodId: updated.id,
    periodCode: updated.periodCode,
    annualCoverageChanged: !heldVat201,
  };
}
