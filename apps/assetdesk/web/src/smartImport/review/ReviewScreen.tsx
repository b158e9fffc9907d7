// The review screen after the scan: what Tolvar found, the sheets to keep, the column
// mapping it used, the review items, the rows, and the download of the clean template.
// It draws from the review state and hands every decision to `onAction`.
import type { ReactNode } from 'react';
import * as XLSX from 'xlsx';
import { formatMoney } from '../../model/money.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { ReviewAction } from './decisionActions.ts';
import { plural } from './plural.ts';
import { DETECTION_SOURCE_LABELS, purchasedAfterTakeOn, reviewTiles, structureNotes, type SheetLine } from './reviewSummary.ts';
import type { ReviewState } from './reviewState.ts';
import { ClassDecisions, CustomClasses } from './ClassDecisions.tsx';
import { CLASS_DECISIONS_ID, Notice } from './ReviewBands.tsx';
import { RowTable } from './RowTable.tsx';

export interface TakeOn {
  /** "YYYY-MM-DD", or "" when none was entered. */
  date: string;
  confirmed: boolean;
}

export interface ReviewScreenProps {
  state: ReviewState;
  sheets: readonly SheetLine[];
  takeOn: TakeOn;
  classOptions: readonly string[];
  taxColumnsDetected: boolean;
  /** Title and message when the register needs the guided import; null otherwise. */
  importSafety: { title: string; message: string } | null;
  /** Rows the clean template will write. */
  writtenRows: number;
  readinessSentence: string;
  canDownload: boolean;
  saving: boolean;
  onAction(action: ReviewAction): void;
  onDownload(): void;
  /** Sections drawn from the review items, decision memory and export gates. */
  memoryBanner?: ReactNode;
  reviewBands?: ReactNode;
  /** The review bands draw the last notice between their offers and the bands; otherwise the screen draws it above them. */
  bandsShowNotice?: boolean;
  importSummary?: ReactNode;
  /** The review dialog of the open item, drawn over the screen. */
  issueDialog?: ReactNode;
}

export const CONFIDENCE_GUIDE: readonly [string, string][] = [
  ['High confidence', 'Tolvar found strong structural evidence, such as a class sheet, class column, section heading, or clear field mapping.'],
  ['Medium confidence', 'Tolvar found a likely match, but one or more fields should still be checked.'],
  ['Low confidence', 'Tolvar relied on weaker evidence, such as asset description keywords, brands, or ambiguous columns.'],
  ['Needs Review', 'Tolvar is not comfortable finalising this row without your input.'],
];

const columnCell = (index: number | undefined) => (index === undefined ? '-' : `Column ${index + 1} (${XLSX.utils.encode_col(index)})`);

function termsCell(mapping: SheetMapping): string {
  if (mapping.columns.usefulLifeYears !== undefined) return columnCell(mapping.columns.usefulLifeYears);
  if (mapping.columns.depreciationRate !== undefined) return 'Dep rate detected; useful life left blank unless reviewed';
  return '-';
}

const MAPPING_COLUMNS: readonly [string, (mapping: SheetMapping) => string][] = [
  ['Reference / code', (mapping) => columnCell(mapping.columns.assetId)],
  ['Description', (mapping) => columnCell(mapping.columns.description)],
  ['Original purchase date', (mapping) => columnCell(mapping.columns.purchaseDate)],
  ['Cost at import date', (mapping) => columnCell(mapping.columns.cost)],
  ['Acc dep at import date', (mapping) => columnCell(mapping.columns.accumulatedDepreciation)],
  ['Carrying amount / NBV', (mapping) => columnCell(mapping.columns.carryingAmount)],
  ['Residual value', (mapping) => columnCell(mapping.columns.residualValue)],
  ['Depreciation terms', termsCell],
];

const ACTION_LABELS: Readonly<Record<SheetLine['action'], string>> = { include: 'Include', exclude: 'Exclude', review: 'Review' };

/** The sheet type as shown: its first "_" as a space. */
const sheetTypeLabel = (sheet: SheetLine) => (sheet.excludedBeforeScan ? 'excluded before scan' : sheet.sheetType.replace('_', ' '));

function Tile({ label, value }: { label: string; value: number }) {
  return (
    <div className="rounded-lg border border-[var(--adk-line)] px-3 py-2" data-testid="review-tile">
      <div className="adk-muted text-xs">{label}</div>
      <div className="text-lg font-bold">{value}</div>
    </div>
  );
}

function takeOnLine(takeOn: TakeOn): string {
  if (!takeOn.date) return 'Not entered yet';
  return `${takeOn.date} (${takeOn.confirmed ? 'confirmed' : 'confirmation required'})`;
}

export function ReviewScreen(props: ReviewScreenProps) {
  const { state, sheets, takeOn, onAction } = props;
  const tiles = reviewTiles(state.rows, sheets, state.excludedSheets);
  const late = takeOn.confirmed && takeOn.date ? purchasedAfterTakeOn(state.rows, takeOn.date) : [];
  const notes = structureNotes(state.rows);
  const isExcluded = (sheet: SheetLine) => sheet.action === 'exclude' || sheet.excludedBeforeScan || state.excludedSheets.includes(sheet.sheetName);
  const excludedNames = sheets.filter(isExcluded).map((sheet) => sheet.sheetName);
  const warned = sheets.filter((sheet) => sheet.warnings.length > 0);
  const leftOut = new Set(excludedNames);
  const shownMappings = state.sheetMappings.filter((mapping) => !leftOut.has(mapping.sheetName));

  return (
    <div className="space-y-4" data-testid="smart-import-review">
      <section className="adk-card space-y-1">
        <h2 className="text-lg font-bold">Tolvar did the first pass</h2>
        <p className="text-sm">Review the scan summary, exclude sheets you do not need, then download a clean Tolvar import template.</p>
        <p className="text-sm font-semibold">Year-end take-on date: {takeOnLine(takeOn)}</p>
      </section>

      <section className="grid grid-cols-2 gap-2 sm:grid-cols-4 lg:grid-cols-6" aria-label="Scan summary">
        <Tile label="High confidence" value={tiles.high} />
        <Tile label="Medium confidence" value={tiles.medium} />
        <Tile label="Low confidence" value={tiles.low} />
        <Tile label="Needs Review" value={tiles.needsReview} />
        <Tile label="Unclassified" value={tiles.unclassified} />
        <Tile label="Excluded" value={tiles.excluded} />
        <Tile label="Possible disposals" value={tiles.possibleDisposals} />
        <Tile label="Sheets detected" value={tiles.sheetsDetected} />
        <Tile label="Sheets included" value={tiles.sheetsIncluded} />
        <Tile label="Sheets excluded" value={tiles.sheetsExcluded} />
        <Tile label="Rows scanned" value={tiles.rowsScanned} />
      </section>

      {late.length > 0 && (
        <section className="adk-card space-y-2" data-testid="review-post-take-on">
          <h3 className="font-bold">{plural(late.length, 'asset')} purchased after the take-on date ({takeOn.date}) — not imported</h3>
          <p className="text-sm">
            The import is a snapshot as at {takeOn.date}; these assets did not exist at that date. Capture each one as a normal addition in the register after the import. They are also named on the template's Import Summary and Detail — All Rows sheets.
          </p>
          <ul className="list-disc pl-5 text-sm">
            {late.map((row) => (
              <li key={row.id}>
                {row.assetDescription ?? row.values.description ?? ''} — purchased {row.values.purchaseDate}, {formatMoney(row.values.cost)}
              </li>
            ))}
          </ul>
        </section>
      )}

      <details className="adk-card">
        <summary className="cursor-pointer font-bold">Scan details — confidence guide, structure and sheet notes</summary>
        <div className="mt-3 space-y-2 text-sm">
          <p>
            {tiles.sheetsDetected} detected · {tiles.sheetsIncluded} included · {tiles.sheetsExcluded} excluded
            {excludedNames.length > 0 ? ` — excluded: ${excludedNames.join(', ')}` : ''}
          </p>
          <dl className="grid gap-1 sm:grid-cols-[12rem_1fr]">
            {CONFIDENCE_GUIDE.map(([term, meaning]) => (
              <div key={term} className="contents">
                <dt className="font-semibold">{term}</dt>
                <dd>{meaning}</dd>
              </div>
            ))}
            <dt className="font-semibold">Primary structure detected</dt>
            <dd>{notes.primary ? DETECTION_SOURCE_LABELS[notes.primary] : '-'}</dd>
            <dt className="font-semibold">Fallback use</dt>
            <dd>{plural(notes.fallbackRows, 'row')} classed from description keywords</dd>
            <dt className="font-semibold">Detected class source</dt>
            <dd>{notes.sources.map((source) => DETECTION_SOURCE_LABELS[source]).join(', ') || '-'}</dd>
            <dt className="font-semibold">Will be written to template</dt>
            <dd>
              {plural(props.writtenRows, 'row')}
              {late.length > 0 ? ` + ${late.length} post-take-on excluded` : ''}
            </dd>
          </dl>
          {sheets.some((sheet) => sheet.excludedBeforeScan) && (
            <p>Excluded before the scan: {sheets.filter((sheet) => sheet.excludedBeforeScan).map((sheet) => sheet.sheetName).join(', ')}</p>
          )}
        </div>
      </details>

      {warned.length > 0 && (
        <section className="adk-card space-y-2">
          <h3 className="font-bold">Sheet mapping warnings ({plural(warned.length, 'sheet')})</h3>
          {warned.map((sheet) => (
            <div key={sheet.sheetName} className="text-sm">
              <p className="font-semibold">{sheet.sheetName}</p>
              <ul className="list-disc pl-5">
                {sheet.warnings.map((warning) => <li key={warning}>{warning}</li>)}
              </ul>
            </div>
          ))}
        </section>
      )}

      <section className="adk-card space-y-2" aria-label="Sheets">
        <h3 className="font-bold">Which of these sheets do not need to be included?</h3>
        <div className="overflow-x-auto">
          <table className="adk-table">
            <thead>
              <tr>
                {['Sheet', 'Rows', 'Tolvar detected sheet type', 'Detected class', 'Suggested action', 'User action'].map((header) => <th key={header}>{header}</th>)}
              </tr>
            </thead>
            <tbody>
              {sheets.map((sheet) => (
                <tr key={sheet.sheetName}>
                  <td>{sheet.sheetName}</td>
                  <td className="adk-mono">{sheet.rowCount}</td>
                  <td>{sheetTypeLabel(sheet)}</td>
                  <td>{sheet.detectedClass ?? '-'}</td>
                  <td>{ACTION_LABELS[sheet.defaultAction]}</td>
                  <td>
                    <select className="adk-input" aria-label={`User action for ${sheet.sheetName}`} disabled={sheet.excludedBeforeScan || sheet.action === 'exclude'}
                      value={isExcluded(sheet) ? 'exclude' : 'include'}
                      onChange={(event) => onAction({ kind: 'set_sheet_included', sheetName: sheet.sheetName, included: event.target.value === 'include' })}>
                      <option value="include">Include</option>
                      <option value="exclude">Exclude</option>
                    </select>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </section>

      {props.memoryBanner}
      <div id={CLASS_DECISIONS_ID} tabIndex={-1} className="space-y-4 empty:hidden">
        <ClassDecisions state={state} classOptions={props.classOptions} onAction={onAction} />
      </div>

      <section className="adk-card space-y-2" aria-label="Year-end take-on mapping review">
        <h3 className="font-bold">Year-end take-on mapping review</h3>
        <p className="text-sm">
          Smart Import uses year-end take-on values only. Movements such as additions, disposals, transfers, and depreciation charge are not imported as movements in V1.
        </p>
        <div className="overflow-x-auto">
          <table className="adk-table">
            <thead>
              <tr>
                <th>Sheet</th>
                {MAPPING_COLUMNS.map(([header]) => <th key={header}>{header}</th>)}
              </tr>
            </thead>
            <tbody>
              {shownMappings.map((mapping) => (
                <tr key={mapping.sheetName}>
                  <td>{mapping.sheetName}</td>
                  {MAPPING_COLUMNS.map(([header, cell]) => <td key={header}>{cell(mapping)}</td>)}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </section>

      {!props.bandsShowNotice && <Notice text={state.view.notice} />}
      {props.reviewBands}

      {props.taxColumnsDetected && (
        <p className="adk-card text-sm">Source tax columns were detected and left out of accounting Zizuv Ivezuda mapping. This notice does not affect readiness or export.</p>
      )}
      {props.importSafety && (
        <section className="adk-alert" role="alert">
          <p className="font-bold">{props.importSafety.title}</p>
          <p>{props.importSafety.message}</p>
        </section>
      )}

      <RowTable state={state} classOptions={props.classOptions} onAction={onAction} />

      {props.importSummary}
      <CustomClasses state={state} />

      <section className="adk-card space-y-2" aria-label="Download">
        <h3 className="font-bold">Download clean Tolvar import template</h3>
        <p className="text-sm">
          Class sheets include reviewed Ready rows only. Unresolved review rows are listed in Import Summary and Detail — All Rows, not on asset class sheets.
        </p>
        <p className="text-sm font-semibold" data-testid="review-readiness">{props.readinessSentence}</p>
        {!takeOn.confirmed && <p className="adk-error">Confirm a valid take-on date before downloading.</p>}
        {/* While it saves the button stays in the page and keeps the keyboard: a control
            disabled under focus drops it to the page, from where Tab may not come back. */}
        <button type="button" className="adk-btn-primary" disabled={!props.canDownload && !props.saving} aria-disabled={props.saving} onClick={props.saving ? undefined : props.onDownload}>
          {props.saving ? 'Saving...' : 'Download Clean Tolvar Import Template'}
        </button>
      </section>
      {props.issueDialog}
    </div>
  );
}
