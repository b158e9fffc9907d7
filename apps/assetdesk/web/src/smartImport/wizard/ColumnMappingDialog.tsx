// "Show Tolvar where the important columns are": each column of the scanned sheets
// with its header, a few sample values and the field it holds, before the scan.
import { useState } from 'react';
import { TERM_FIELDS } from '../../import/depreciationTerms.ts';
import type { SheetProfile } from '../preflightTypes.ts';
import { usefulLifeRefusal } from '../rankColumns.ts';
import type { ColumnGuide, SheetGuide } from '../sheetGuide.ts';
import { chooseField, columnName, FIELD_CHOICES, initialFields, mappingMode, userColumnGuides } from './columnMapping.ts';
import { GuideDialog } from './GuideDialog.tsx';
import type { SmartImportWizardState } from './wizardState.ts';

export const NO_SHEETS = 'No sheets are currently included for scanning. Go Back to change sheet selection, or include at least one sheet.';
export const NO_HEADER_ROW = 'Tolvar could not find a reliable header row on this sheet. It will be reviewed/excluded by the normal sheet review step.';
export const MOVEMENT_ADVICE =
  'This is not a catastrophic error. Leave it excluded from the clean asset import, continue with other valid asset-listing sheets, or keep it as supporting information outside the import.';

export interface ColumnMappingDialogProps {
  wizard: SmartImportWizardState;
  guides: readonly SheetGuide[];
  profiles: readonly SheetProfile[];
  excludedSheets: readonly string[];
  busy: boolean;
  onToggleSheet(sheetName: string, included: boolean): void;
  onChangeSheets(): void;
  onBack(): void;
  onCancel(): void;
  /** `guides` is null for "Scan with detected columns". */
  onScan(guides: ColumnGuide[] | null): void;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;
const TERMS: readonly string[] = TERM_FIELDS;

/** Up to five non-empty values of one column. */
const samplesOf = (guide: SheetGuide, columnIndex: number) =>
  guide.sampleRows.map((row) => row[columnIndex] ?? '').filter((text) => text.trim() !== '').slice(0, 5);

export function ColumnMappingDialog(props: ColumnMappingDialogProps) {
  const { wizard, guides, profiles, excludedSheets, busy } = props;
  const excluded = new Set(excludedSheets);
  const listed = guides.filter((guide) => !excluded.has(guide.sheetName));
  const mode = mappingMode(wizard);
  const [fieldsBySheet, setFieldsBySheet] = useState(() => new Map<string, string[]>());
  const [chosenSheet, setChosenSheet] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [showExcluded, setShowExcluded] = useState(false);
  const fieldsOf = (guide: SheetGuide) => fieldsBySheet.get(guide.sheetName) ?? initialFields(guide);
  const shown = mode === 'shared' ? listed[0] : (listed.find((guide) => guide.sheetName === chosenSheet) ?? listed[0]);

  function choose(guide: SheetGuide, columnIndex: number, field: string) {
    const choice = chooseField(fieldsOf(guide), columnIndex, field);
    setFieldsBySheet(new Map(fieldsBySheet).set(guide.sheetName, choice.fields));
    setNotice(choice.notice);
  }

  function confirm() {
    const answers = new Map(listed.map((guide) => [guide.sheetName, fieldsOf(guide)]));
    props.onScan(userColumnGuides(mode, listed.map((guide) => guide.sheetName), answers));
  }

  const headerRowText = (guide: SheetGuide) => (guide.headerRow === null ? 'not found' : String(guide.headerRow));
  const withSelection = wizard.selectedAssetSheets.length > 0;
  const excludedNames = withSelection ? profiles.map((p) => p.sheetName).filter((name) => excluded.has(name)) : [];

  return (
    <GuideDialog
      header="Smart Import user guidance"
      title="Show Tolvar where the important columns are"
      subtitle="Check the field each column holds. Tolvar scans the workbook with your answers; nothing is imported yet."
      onEscape={wizard.step === 'bridge_to_existing_flow' ? props.onBack : props.onCancel}
      testId="smart-import-mapping"
      footer={
        <>
          {wizard.step === 'bridge_to_existing_flow' && (
            <button type="button" className="adk-btn" disabled={busy} onClick={props.onBack}>
              Back
            </button>
          )}
          <button type="button" className="adk-btn" disabled={busy} onClick={props.onCancel}>
            Cancel
          </button>
          <button type="button" className="adk-btn" disabled={busy || listed.length === 0} onClick={() => props.onScan(null)}>
            Scan with detected columns
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy || listed.length === 0} onClick={confirm}>
            Confirm columns and scan
          </button>
        </>
      }
    >
      {withSelection ? (
        <div className="flex flex-wrap items-center gap-2 text-sm" data-testid="mapping-sheet-counts">
          <span>
            {plural(listed.length, 'sheet')} included · {plural(excludedNames.length, 'sheet')} excluded
          </span>
          <button type="button" className="adk-btn" onClick={props.onChangeSheets}>
            Change sheet selection
          </button>
          {excludedNames.length > 0 && (
            <button type="button" className="adk-btn" aria-expanded={showExcluded} onClick={() => setShowExcluded(!showExcluded)}>
              Show excluded sheets
            </button>
          )}
          {showExcluded && <p className="adk-muted w-full">{excludedNames.join(', ')}</p>}
        </div>
      ) : (
        profiles.length > 0 && (
          <fieldset className="space-y-1 text-sm" data-testid="mapping-sheets">
            <legend className="font-semibold">Choose which sheets Tolvar should scan</legend>
            {profiles.map((profile) => {
              const included = !excluded.has(profile.sheetName);
              return (
                <div key={profile.sheetName} className="rounded border border-[var(--adk-line)] p-2">
                  <label className="flex flex-wrap items-center gap-2">
                    <input type="checkbox" checked={included} onChange={(event) => props.onToggleSheet(profile.sheetName, event.target.checked)} />
                    <span className="font-semibold">{profile.sheetName}</span>
                    <span>{included ? 'Included' : 'Excluded'}</span>
                    <span className="adk-muted">{profile.classification.replace(/_/g, ' ')}</span>
                    <span className="adk-muted">~{profile.estimatedDataRows} rows</span>
                    <span className="adk-muted">{included ? 'Will be scanned' : 'Will not be scanned'}</span>
                  </label>
                  {profile.unsafeReason && <p className="adk-muted">{profile.unsafeReason}</p>}
                  {profile.classification === 'movement_register' && <p className="adk-muted">{MOVEMENT_ADVICE}</p>}
                </div>
              );
            })}
          </fieldset>
        )
      )}
      {!shown ? (
        <p className="text-sm" role="status">{NO_SHEETS}</p>
      ) : (
        <section className="space-y-2" aria-label={`Columns of ${shown.sheetName}`}>
          {mode === 'shared' && listed.length > 1 ? (
            <div className="text-sm">
              <p className="font-semibold">Shared mapping · based on {shown.sheetName}</p>
              <p>This mapping will be applied to all {plural(listed.length, 'selected sheet')}. Header row: {headerRowText(shown)}.</p>
            </div>
          ) : listed.length > 1 ? (
            <label className="flex items-center gap-2 text-sm">
              <span className="font-semibold">Sheet</span>
              <select className="adk-input w-auto" value={shown.sheetName} onChange={(event) => { setChosenSheet(event.target.value); setNotice(null); }}>
                {listed.map((guide) => (
                  <option key={guide.sheetName} value={guide.sheetName}>
                    {guide.sheetName}
                  </option>
                ))}
              </select>
              <span>Header row: {headerRowText(shown)}.</span>
            </label>
          ) : (
            <p className="text-sm">
              Header row: {headerRowText(shown)}. Sample rows shown below are only a preview — no assets have been imported.
            </p>
          )}
          {notice && (
            <p className="rounded bg-amber-100 px-2 py-1 text-sm text-amber-900" role="status" data-testid="mapping-notice">
              {notice}
            </p>
          )}
          {shown.headerRow === null ? (
            <p className="text-sm">{NO_HEADER_ROW}</p>
          ) : (
            <table className="w-full text-sm" data-testid="mapping-columns">
              <tbody>
                {shown.headerValues.map((header, columnIndex) => {
                  const field = fieldsOf(shown)[columnIndex] ?? 'ignore';
                  const samples = samplesOf(shown, columnIndex);
                  const refusal = TERMS.includes(field) ? usefulLifeRefusal(header, samples) : null;
                  const name = columnName(columnIndex);
                  return (
                    <tr key={columnIndex} className="border-t border-[var(--adk-line)] align-top">
                      <td className="py-1 pr-2 whitespace-nowrap">{name}</td>
                      <td className="py-1 pr-2 font-semibold">{/^__column_\d+$/.test(header) ? '' : header}</td>
                      <td className="py-1 pr-2">
                        <select className="adk-input w-auto" aria-label={`Field for ${name}`} value={field} onChange={(event) => choose(shown, columnIndex, event.target.value)}>
                          {FIELD_CHOICES.map((choice) => (
                            <option key={choice.field} value={choice.field}>
                              {choice.label}
                            </option>
                          ))}
                        </select>
                        {refusal && <p className="text-xs text-red-700">{refusal}</p>}
                      </td>
                      <td className="adk-muted py-1">{samples.join(' · ')}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </section>
      )}
    </GuideDialog>
  );
}
