// The six questions asked before the column review, one screen per step.
import { useId, useRef, type ReactNode } from 'react';
import type { WizardSheetItem, WorkbookStructureSuggestion } from '../wizardSuggestions.ts';
import { TakeOnDateField } from './TakeOnDateField.tsx';
import { GuideDialog } from './GuideDialog.tsx';
import {
  CLASS_CHOICES, choiceLabel, LAYOUT_CHOICES, STEP_LABELS, TAKE_ON_HINT, WORKBOOK_CHOICES,
} from './wizardTexts.ts';
import { confirmedTakeOnDate, toggleSheet, type ClassStructureSuggestion, type SmartImportWizardState } from './wizardState.ts';

export interface WizardDialogProps {
  wizard: SmartImportWizardState;
  workbookName: string;
  workbookSuggestion: WorkbookStructureSuggestion;
  classSuggestion: ClassStructureSuggestion;
  sheets: readonly WizardSheetItem[];
  onChange(next: SmartImportWizardState): void;
  onContinue(): void;
  onBack(): void;
}

function Choices<T extends string>({ legend, choices, value, onChange }: {
  legend: string; choices: readonly { value: T; label: string }[]; value: T; onChange(value: T): void;
}) {
  const name = useId();
  return (
    <fieldset className="space-y-1">
      <legend className="mb-1 text-sm font-semibold">{legend}</legend>
      {choices.map((choice) => (
        <label key={choice.value} className="flex items-center gap-2 text-sm">
          <input type="radio" name={name} value={choice.value} checked={value === choice.value} onChange={() => onChange(choice.value)} />
          {choice.label}
        </label>
      ))}
    </fieldset>
  );
}

function Guess({ label, lines }: { label: string; lines: string[] }) {
  return (
    <div className="rounded-lg border border-[var(--adk-line)] p-3 text-sm" data-testid="wizard-guess">
      <p>
        <strong>Tolvar&rsquo;s guess: </strong>
        {label}
      </p>
      {lines.map((line) => (
        <p key={line} className="adk-muted">
          {line}
        </p>
      ))}
    </div>
  );
}

function Example({ title, caption, rows }: { title: string; caption?: string; rows: string[][] }) {
  return (
    <figure className="rounded-lg border border-[var(--adk-line)] p-2 text-xs">
      <figcaption className="font-semibold">{title}</figcaption>
      {caption && <p className="adk-muted">{caption}</p>}
      <table className="mt-1">
        <tbody>
          {rows.map((row, index) => (
            <tr key={index} className={index === 0 ? 'font-semibold' : ''}>
              {row.map((cell, column) => (
                <td key={column} className="pr-3">
                  {cell}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </figure>
  );
}

const CLASS_COLUMN_EXAMPLE = [['Code', 'Description', 'Class', 'Cost'], ['C1', 'Laptop', 'Computers', '18 500'], ['V1', 'Bakkie', 'Vehicles', '450 000']];
const HEADING_EXAMPLE = [['Code', 'Description', 'Cost'], ['COMPUTERS', '', ''], ['C1', 'Laptop', '18 500'], ['VEHICLES', '', ''], ['V1', 'Bakkie', '450 000']];

export function WizardDialog({ wizard, workbookName, workbookSuggestion, classSuggestion, sheets, onChange, onContinue, onBack }: WizardDialogProps) {
  const step = wizard.step;
  const primary = useRef<HTMLButtonElement>(null);
  const set = (patch: Partial<SmartImportWizardState>) => onChange({ ...wizard, ...patch });
  let title = '';
  let subtitle: ReactNode = null;
  let content: ReactNode = null;
  let continueText = 'Continue';
  let continueDisabled = false;
  if (step === 'intro') {
    title = 'Every asset register is different. Tolvar will guide you through yours.';
    subtitle = 'A few simple questions, then Tolvar prepares a cleaner import for you.';
    content = (
      <div className="space-y-2 text-sm">
        <p className="font-semibold">Workbook: {workbookName}</p>
        <p>Old registers are rarely perfect. Some have many sheets, some use asset class headings, and some have years of movement history mixed into one file.</p>
        <p>Tolvar will not ask you to clean the Excel file manually. We&rsquo;ll ask a few simple questions, then use your answers to prepare a cleaner import.</p>
        <h3 className="font-semibold">How it works</h3>
        <ol className="list-decimal space-y-1 pl-5">
          <li><strong>We look at the workbook</strong> — Tolvar checks the sheets, columns and obvious asset rows.</li>
          <li><strong>You guide the tricky parts</strong> — You confirm things like which sheets matter and how classes are shown.</li>
          <li><strong>Tolvar prepares the clean import</strong> — Safe rows go into the import template. Risky items stay for review.</li>
        </ol>
        <p>You stay in control. Smart Import never posts assets directly to the live register.</p>
        <p className="adk-muted">Usually takes 2–5 minutes.</p>
      </div>
    );
  } else if (step === 'workbook_structure') {
    title = 'How is this asset register structured?';
    subtitle = 'Tell Tolvar how the workbook is laid out. This helps the cleaner read the right sheets and classes.';
    const likely = workbookSuggestion.likelyAssetSheetNames;
    content = (
      <>
        <Guess label={choiceLabel(WORKBOOK_CHOICES, workbookSuggestion.suggested)}
          lines={[...(likely.length ? [`Likely asset sheets: ${likely.join(', ')}`] : []), ...workbookSuggestion.reasons]} />
        <Choices legend="Choose the layout that looks right" choices={WORKBOOK_CHOICES} value={wizard.workbookStructure} onChange={(value) => set({ workbookStructure: value })} />
        <button type="button" className="adk-btn" onClick={() => set({ workbookStructure: workbookSuggestion.suggested })}>
          Use Tolvar&rsquo;s suggestion
        </button>
        <h3 className="text-sm font-semibold">Visual examples</h3>
        <div className="grid gap-2 md:grid-cols-3">
          <Example title="One sheet with a class column" rows={CLASS_COLUMN_EXAMPLE} />
          <Example title="Multiple sheets by class" caption="Each sheet already represents an asset class." rows={[['Computers', 'Vehicles', 'Furniture'], ['Each tab holds one asset class', '', '']]} />
          <Example title="One sheet with section headings" rows={HEADING_EXAMPLE} />
        </div>
      </>
    );
  } else if (step === 'class_structure') {
    title = 'How does this sheet show asset classes?';
    subtitle = 'This helps Tolvar know whether classes come from a column, section headings, or one class for the whole sheet.';
    content = (
      <>
        <Guess label={choiceLabel(CLASS_CHOICES, classSuggestion.suggested)} lines={classSuggestion.reasons} />
        <Choices legend="Choose what looks right" choices={CLASS_CHOICES} value={wizard.classStructure} onChange={(value) => set({ classStructure: value })} />
        <button type="button" className="adk-btn" onClick={() => set({ classStructure: classSuggestion.suggested })}>
          Use Tolvar&rsquo;s suggestion
        </button>
        <div className="grid gap-2 md:grid-cols-2">
          <Example title="Class/category column" rows={CLASS_COLUMN_EXAMPLE} />
          <Example title="Section heading rows" rows={HEADING_EXAMPLE} />
        </div>
      </>
    );
  } else if (step === 'sheet_selection') {
    title = 'Which sheets contain assets?';
    subtitle = 'Uncheck sheets that are only depreciation schedules, summaries, notes, or reconciliations.';
    const all = sheets.map((sheet) => sheet.sheetName);
    content = (
      <>
        <p className="text-sm">Tolvar has pre-selected sheets that look like asset listings. You can include or exclude any sheet before the column review step.</p>
        {sheets.length === 0 ? (
          <p className="text-sm">Tolvar could not list workbook sheets yet. You can continue to the column review step.</p>
        ) : (
          <ul className="space-y-1" data-testid="wizard-sheets">
            {sheets.map((sheet) => (
              <li key={sheet.sheetName}>
                <label className="flex items-center gap-2 text-sm">
                  <input type="checkbox" checked={wizard.selectedAssetSheets.includes(sheet.sheetName)}
                    onChange={(event) => onChange(toggleSheet(wizard, sheet.sheetName, event.target.checked, all))} />
                  <span className="font-semibold">{sheet.sheetName}</span>
                  <span className="adk-muted">{sheet.label}</span>
                </label>
              </li>
            ))}
          </ul>
        )}
      </>
    );
  } else if (step === 'layout_consistency') {
    title = 'Do the selected sheets use the same column layout?';
    subtitle = 'Tolvar needs to know whether the important columns, such as cost, accumulated depreciation and carrying amount, are in the same place on each selected sheet.';
    content = <Choices legend="Column layout across selected sheets" choices={LAYOUT_CHOICES} value={wizard.sharedColumnLayout} onChange={(value) => set({ sharedColumnLayout: value })} />;
  } else if (step === 'take_on_date') {
    title = 'Confirm the take-on date';
    subtitle = 'This is the date at which the imported cost, accumulated depreciation and carrying amounts apply. Tolvar will put the confirmed date on every exported active asset.';
    content = (
      <>
        {wizard.detectedTakeOnDate && (
          <p className="text-sm">Tolvar found {wizard.detectedTakeOnDate} in the mapped financial headers. Check it before confirming.</p>
        )}
        <TakeOnDateField wizard={wizard} onChange={onChange} hint={TAKE_ON_HINT} />
      </>
    );
    continueText = 'Continue to mapping review';
    continueDisabled = confirmedTakeOnDate(wizard) === null;
  }
  return (
    <GuideDialog
      header={`Smart Import Cleaner · ${STEP_LABELS[step] ?? ''}`}
      title={title}
      subtitle={subtitle}
      onEscape={onBack}
      testId="smart-import-wizard"
      primary={primary}
      focusKey={step}
      footer={
        <>
          <button type="button" className="adk-btn" onClick={onBack}>
            {step === 'intro' ? 'Cancel' : 'Back'}
          </button>
          <button ref={primary} type="button" className="adk-btn-primary" disabled={continueDisabled} onClick={onContinue}>
            {continueText}
          </button>
        </>
      }
    >
      {content}
    </GuideDialog>
  );
}
