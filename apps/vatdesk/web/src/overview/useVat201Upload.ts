// The road of a VAT201 PDF into a period of the active client: read, parse, decide,
// preview, and only on the user's confirmation the import itself. Every failure leaves
// the store as it was.
import { useCallback, useState } from 'react';
import { reopenClientAnnualPreparation } from '../engine/annualRecord.ts';
import type { Vat201Confidence, Vat201Values, VatClient, VatWorkbookStore } from '../store/records.ts';
import { decideVat201Import, findPeriodByCode } from '../vat201/decision.ts';
import { extractPdfText } from '../vat201/extract.ts';
import { applyVat201Import, type Vat201ImportOptions } from '../vat201/import.ts';
import { parseVat201Text } from '../vat201/parse.ts';
import { VAT201_BOX_FIELDS } from '../vat201/boxes.ts';
import { vat201ImportedNotice } from '../store/calls.ts';
import { openMonthly, type NavigationAction } from '../lib/navigation.ts';
import { failureKindOfPdfError, type Vat201FailureKind } from './pdfGuidance.ts';
import { errorText } from '@tolvar/web/bridge';

export type PreviewReason = 'clean' | 'replace' | 'missing_period' | 'vat_mismatch' | 'row_period_mismatch' | 'missing_tax_period';

export interface Vat201ImportPreview {
  values: Vat201Values;
  warnings: string[];
  fileName: string;
  periodCode: string;
  detectedPeriodCode: string | null;
  selectedPeriodCode: string | null;
  periodMissing: boolean;
  alreadyImported: boolean;
  vatMismatch: boolean;
  reason: PreviewReason;
  canImportNow: boolean;
  parserConfidence: Vat201Confidence;
}

export interface Vat201ImportFailure {
  kind: Vat201FailureKind;
  fileName: string;
  detail: string;
  selectedPeriodCode: string | null;
}

/** Any of box 20, box 19, box 1 and box 4 read from the return. */
export function hasCoreVat201Values(values: Vat201Values): boolean {
  return (['20', '19', '1', '4'] as const).some((code) => values[VAT201_BOX_FIELDS[code]] !== null);
}

export const STOPPED_SAFELY = 'VAT201 import stopped safely. Follow the PDF guidance shown on screen.';

export function previewMessage(preview: Pick<Vat201ImportPreview, 'reason' | 'periodCode' | 'detectedPeriodCode' | 'selectedPeriodCode'>): string {
  const target = preview.periodCode;
  switch (preview.reason) {
    case 'replace':
      return `Period ${target} already has a VAT201. Review the preview and choose replace or cancel.`;
    case 'missing_period':
      return `This VAT201 period (${target}) is outside the current financial year. Add it anyway?`;
    case 'vat_mismatch':
      return 'The VAT number on this VAT201 does not match the active client. Review the warning before importing.';
    case 'row_period_mismatch':
      return `This PDF appears to be for period ${preview.detectedPeriodCode}, but you selected period ${preview.selectedPeriodCode}.`;
    case 'missing_tax_period':
      return 'Tax period could not be read from the PDF. Review the preview before confirming the target period.';
    case 'clean':
      return `Parsed VAT201 for period ${target}. Confirm import below.`;
  }
}

/** Said when the target already holds a VAT201 and the import would not replace it: no period would change. */
export const nothingImportedNotice = (code: string) =>
  `Nothing was imported: period ${code} already holds a VAT201, and this return can only be taken in as a replacement with a reason.`;

/** What the upload needs of the page's workbook state. */
export interface Vat201UploadShell {
  activeClient: VatClient | null;
  setImportMessage(message: string): void;
  commitStore(next: VatWorkbookStore | ((current: VatWorkbookStore) => VatWorkbookStore)): void;
  navigate(action: NavigationAction): void;
}

export function useVat201Upload(shell: Vat201UploadShell) {
  const [preview, setPreview] = useState<Vat201ImportPreview | null>(null);
  const [failure, setFailure] = useState<Vat201ImportFailure | null>(null);
  const [rowTarget, setRowTarget] = useState<string | null>(null);
  const [replacementReason, setReplacementReason] = useState('');
  const { activeClient, setImportMessage, commitStore, navigate } = shell;

  const fail = useCallback(
    (kind: Vat201FailureKind, fileName: string, detail: string, selectedPeriodCode: string | null) => {
      setFailure({ kind, fileName, detail, selectedPeriodCode });
      setImportMessage(STOPPED_SAFELY);
    },
    [setImportMessage],
  );

  const upload = useCallback(
    async (file: File, selectedPeriodCode: string | null) => {
      if (!activeClient) return;
      setImportMessage('Reading PDF…');
      setPreview(null);
      setFailure(null);
      setReplacementReason('');
      try {
        const extracted = await extractPdfText(new Uint8Array(await file.arrayBuffer()));
        if (extracted.error !== undefined) {
          fail(failureKindOfPdfError(extracted.errorCode), file.name, extracted.error, selectedPeriodCode);
          return;
        }
        const parsed = parseVat201Text(extracted.text);
        if (!parsed.readable) {
          fail('not_vat201', file.name, parsed.warnings[0] ?? 'Could not identify a supported VAT201 layout.', selectedPeriodCode);
          return;
        }
        const values = parsed.values;
        const decision = decideVat201Import(activeClient, {
          taxPeriod: values.taxPeriod,
          vat201VatNumber: values.vatNumber,
          selectedPeriodCode,
          hasCoreValues: hasCoreVat201Values(values),
        });
        const next: Vat201ImportPreview = {
          values,
          warnings: parsed.warnings,
          fileName: file.name,
          periodCode: decision.periodCode,
          detectedPeriodCode: decision.detectedPeriodCode,
          selectedPeriodCode,
          periodMissing: decision.periodMissing,
          alreadyImported: decision.alreadyImported,
          vatMismatch: decision.vatMismatch,
          reason: decision.action === 'import_now' ? 'clean' : (decision.reason ?? 'clean'),
          canImportNow: decision.action === 'import_now',
          parserConfidence: parsed.confidence,
        };
        setPreview(next);
        setImportMessage(previewMessage(next));
      } catch (error) {
        fail('unexpected', file.name, errorText(error), selectedPeriodCode);
      }
    },
    [activeClient, fail, setImportMessage],
  );

  const clear = useCallback(() => {
    setPreview(null);
    setRowTarget(null);
    setReplacementReason('');
  }, []);

  const commit = useCallback(
    (values: Vat201Values, options: Vat201ImportOptions) => {
      if (!activeClient) return;
      let result;
      try {
        result = applyVat201Import(activeClient, values, options);
      } catch (error) {
        setImportMessage(`Import failed: ${errorText(error)}`);
        return;
      }
      const before = findPeriodByCode(activeClient, result.periodCode);
      const after = result.client.periods.find((period) => period.id === result.periodId);
      if (before !== undefined && after === before) {
        clear();
        setImportMessage(nothingImportedNotice(result.periodCode));
        return;
      }
      const client = reopenClientAnnualPreparation(result.client, {
        scopeChanged: result.annualCoverageChanged,
        timestamp: new Date().toISOString(),
      });
      commitStore((current) => ({
        ...current,
        clients: current.clients.map((candidate) => (candidate.id === client.id ? client : candidate)),
        activeClientId: client.id,
      }));
      navigate(openMonthly(client.id, result.periodId));
      clear();
      setImportMessage(vat201ImportedNotice(result.periodCode));
    },
    [activeClient, clear, commitStore, navigate, setImportMessage],
  );

  const confirm = useCallback(
    (replace: boolean) => {
      if (!activeClient || !preview) return;
      if (preview.periodCode === '') {
        setImportMessage('Cannot import: no target period.');
        return;
      }
      if (replace && replacementReason.trim() === '') {
        setImportMessage('Enter a replacement reason before replacing the existing VAT201.');
        return;
      }
      const warnings = [...preview.warnings];
      if (preview.reason === 'missing_tax_period') {
        warnings.push(
          `Tax period could not be read from PDF. Imported into selected period ${preview.periodCode} by user confirmation.`,
        );
      }
      commit(preview.values, {
        sourceFileName: preview.fileName,
        parseWarnings: warnings,
        replace,
        vatMismatch: preview.vatMismatch,
        targetPeriodCode: preview.periodCode,
        parserConfidence: preview.parserConfidence,
        ...(replace ? { replacementReason: replacementReason.trim() } : {}),
      });
    },
    [activeClient, preview, replacementReason, commit, setImportMessage],
  );

  const importIntoDetected = useCallback(() => {
    if (!preview || preview.detectedPeriodCode === null) return;
    const detected = preview.detectedPeriodCode;
    setPreview({ ...preview, periodCode: detected });
    commit(preview.values, {
      sourceFileName: preview.fileName,
      parseWarnings: preview.warnings,
      replace: false,
      vatMismatch: preview.vatMismatch,
      targetPeriodCode: detected,
      parserConfidence: preview.parserConfidence,
    });
  }, [preview, commit]);

  const cancel = useCallback(() => {
    clear();
    setImportMessage('Import cancelled.');
  }, [clear, setImportMessage]);

  return {
    preview,
    failure,
    rowTarget,
    setRowTarget,
    replacementReason,
    setReplacementReason,
    upload,
    confirm,
    importIntoDetected,
    cancel,
    closeFailure: () => setFailure(null),
    clearMessage: () => setImportMessage(''),
  };
}

export type Vat201Upload = ReturnType<typeof useVat201Upload>;
