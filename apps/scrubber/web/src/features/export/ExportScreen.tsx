// Step 4: whether the project is ready to export, which formula cells will be
// flattened, the outputs and the collision policy, and the start of the export.
import { useEffect, useState } from 'react';
import { Notice } from '../../components/Notice.tsx';
import { previewFlatten } from '../../export/flattenPreview.ts';
import type { FlattenPreview } from '../../export/inspect.ts';
import { DEFAULT_EXPORT_OPTIONS, type ExportOptions } from '../../export/runExport.ts';
import type { CollisionPolicy } from '../../export/collisions.ts';
import type { ProjectSession } from '../../project/projectOperations.ts';
import { exportGate, vaultStats } from '../../vault/vaultStats.ts';
import { errorText } from '@tolvar/web/bridge';

export interface ExportScreenProps {
  project: ProjectSession;
  busy: boolean;
  onExport: (options: ExportOptions) => void;
  onBack: () => void;
}

type Tone = 'red' | 'amber' | 'green';

export function readiness(readable: number, gateOpen: boolean, lowConfidence: number, warnings: number, unresolved: number): { tone: Tone; label: string; detail: string } {
  if (readable === 0) return { tone: 'red', label: 'Do not upload yet', detail: 'No readable workbooks are ready for export. Go back and add or scan Excel files first.' };
  if (gateOpen && (lowConfidence > 0 || warnings > 0)) {
    return { tone: 'amber', label: 'Ready after review', detail: 'Approved mappings are ready, but there are low-confidence detections or workbook warnings to check before upload.' };
  }
  if (gateOpen) return { tone: 'green', label: 'Ready to export', detail: 'Approved mappings will be applied. Still review the exported files before sharing them outside your machine.' };
  return {
    tone: 'amber',
    label: 'Sanitized export blocked',
    detail: `${unresolved} detected value(s) are unresolved. Approve a replacement or explicitly confirm each false positive before any output can be created.`,
  };
}

const OUTPUTS: ReadonlyArray<{ key: 'xlsx' | 'csv' | 'markdown' | 'report'; label: string; detail: string }> = [
  { key: 'xlsx', label: 'Sanitized Excel workbooks', detail: 'Structure, formulas, styles and merged cells preserved where practical. → sanitized-output\\xlsx\\' },
  { key: 'csv', label: 'Per-sheet CSV files', detail: 'Plain-text values per sheet. → sanitized-output\\csv\\' },
  { key: 'markdown', label: 'AI-oriented Markdown export', detail: 'Sanitized tables plus interpretation warnings; independently verified before success. → sanitized-output\\ai-export\\' },
  { key: 'report', label: 'JSON sanitization report', detail: 'Safe summary (no original values). The sensitive detailed run report is encrypted in .tolvar-sanitizer\\runs\\.' },
];

const POLICIES: ReadonlyArray<{ value: CollisionPolicy; label: string }> = [
  { value: 'version', label: 'Keep it and create a versioned name (recommended)' },
  { value: 'replace', label: 'Replace it explicitly' },
  { value: 'cancel', label: 'Cancel without changing the existing file' },
];

export function ExportScreen({ project, busy, onExport, onBack }: ExportScreenProps) {
  const [options, setOptions] = useState<ExportOptions>(DEFAULT_EXPORT_OPTIONS);
  const [preview, setPreview] = useState<FlattenPreview | null>(null);
  const [previewError, setPreviewError] = useState<string | null>(null);
  const stats = vaultStats(project.vault);
  const gate = exportGate(project.vault);
  const readable = project.files.filter((file) => file.status !== 'error');
  const warnings = readable.reduce((sum, file) => sum + file.warnings.length, 0);
  const chosen = OUTPUTS.filter((o) => options[o.key]).length;
  const ready = readiness(readable.length, gate.allowed, stats.lowConfidence, warnings, stats.unresolved);

  // Asked again when the vault or the workbooks change (a workbook is loaded again only
  // when its content or the approved values changed); a result arriving after the screen
  // moved on is dropped.
  const vaultKey = JSON.stringify(project.vault.entries.map((e) => [e.id, e.decision, e.variants, e.placeholder]));
  const filesKey = project.files.map((f) => `${f.path}:${f.status}`).join('|');
  useEffect(() => {
    let current = true;
    setPreviewError(null);
    previewFlatten(project).then(
      (result) => current && setPreview(result),
      (error: unknown) => current && setPreviewError(`Could not preview formula flatten: ${errorText(error)}`),
    );
    return () => {
      current = false;
    };
  }, [project, vaultKey, filesKey]);

  const canExport = !busy && readable.length > 0 && chosen > 0 && gate.allowed;
  const many = (preview?.numberTypeCellCount ?? 0) > 1;
  return (
    <div className="sc-stack" data-testid="export-screen">
      <section className="sc-panel">
        <h2 className="sc-h2">Create safe copies</h2>
        <p className="sc-small">
          {readable.length} workbook(s) will be processed with {stats.approved} active mapping(s). Originals are never modified - sanitized copies go to{' '}
          <code className="sc-code">sanitized-output\</code> inside the project folder.
        </p>
      </section>

      <section className={`sc-panel sc-ready sc-ready--${ready.tone}`} data-testid="readiness">
        <h3 className="sc-h">Upload readiness</h3>
        <p className="sc-ready__label">{ready.label}</p>
        <p className="sc-small">{ready.detail}</p>
        <dl className="sc-totals sc-totals--four">
          {(
            [
              [stats.approved, ' approved'],
              [stats.unresolved, ' unresolved'],
              [stats.lowConfidence, ' low confidence'],
              [warnings, ' workbook warnings'],
            ] as const
          ).map(([n, label]) => (
            <div className="sc-total" key={label}>
              <dd>{n}</dd>
              <dt>{label.trim()}</dt>
            </div>
          ))}
        </dl>
      </section>

      {previewError && <Notice tone="error">{previewError}</Notice>}
      {preview && preview.cellCount > 0 && (
        <Notice tone="warning" testId="flatten-preview">
          <strong>
            {preview.cellCount} formula cell{preview.cellCount > 1 ? 's' : ''} will be flattened at export.
          </strong>{' '}
          Each cell&apos;s formula will be removed and replaced with the sanitized value.
          {preview.numberTypeCellCount > 0 && (
            <>
              {' '}
              <strong>{preview.numberTypeCellCount} of these carry a numeric-shaped value</strong> (bank account, VAT, tax or ID number) - any other formula doing arithmetic on{' '}
              {many ? 'those cells' : 'that cell'} will show <strong>#VALUE!</strong> after export and must be fixed manually.
            </>
          )}
        </Notice>
      )}

      <section className="sc-choices">
        <div className="sc-panel sc-choice">
          <h3 className="sc-h">Generated only after verification</h3>
          <p className="sc-small">Every selected output is independently searched for approved original canaries before a verified result can be shown.</p>
        </div>
        <div className="sc-panel sc-choice">
          <h3 className="sc-h">Keep private on this computer</h3>
          <p className="sc-small">The encrypted mapping vault and encrypted detailed run report can re-identify the client data.</p>
        </div>
      </section>

      <section className="sc-panel sc-stack">
        {OUTPUTS.slice(0, 1).map((o) => outputBox(o, options, setOptions))}
        <details>
          <summary>Additional export formats</summary>
          <div className="sc-stack">{OUTPUTS.slice(1).map((o) => outputBox(o, options, setOptions))}</div>
        </details>
      </section>

      {!gate.allowed && (
        <Notice tone="warning" testId="gate-warning">
          <strong>{gate.unresolved.length} unresolved detection(s) block every export format.</strong>{' '}
          {gate.categories.map((c) => `${c.entityType}: ${c.count}`).join(' · ')}. Go back to approve replacements or confirm false positives.
        </Notice>
      )}
      {stats.lowConfidence > 0 && <Notice tone="info">{stats.lowConfidence} low-confidence item(s) detected - double-check these in the review screen.</Notice>}
      <Notice tone="warning">
        <strong>Review sanitized output before uploading to any cloud AI service.</strong> This tool reduces risk but does not guarantee legal or POPIA compliance. The local mapping vault can
        re-identify sanitized data and must be protected.
      </Notice>
      <Notice tone="info">
        <strong>Manual review checklist:</strong> check free-text narrative without clear labels, embedded images/charts/shapes, macros/XLSM, protected workbooks, external links, named ranges and
        content the workbook reader cannot inspect. Sanitized export flattens known sensitive formula text/results (formula removed, replaced with the sanitized value) and blocks sensitive sheet
        names, external-workbook formulas and embedded objects.
      </Notice>

      <fieldset className="sc-panel sc-stack">
        <legend className="sc-h">If an output name already exists</legend>
        {POLICIES.map((p) => (
          <label className="sc-check" key={p.value}>
            <input
              type="radio"
              name="collision-policy"
              value={p.value}
              checked={options.collisionPolicy === p.value}
              onChange={() => setOptions({ ...options, collisionPolicy: p.value })}
            />
            {p.label}
          </label>
        ))}
      </fieldset>

      <div className="sc-row">
        <button type="button" className="sc-button sc-button--primary" disabled={!canExport} onClick={() => onExport(options)}>
          Create and verify safe copies
        </button>
        <button type="button" className="sc-button" disabled={busy} onClick={onBack}>
          Back to review
        </button>
      </div>
    </div>
  );
}

function outputBox(
  output: (typeof OUTPUTS)[number],
  options: ExportOptions,
  setOptions: (options: ExportOptions) => void,
) {
  return (
    <div key={output.key}>
      <label className="sc-check">
        <input type="checkbox" checked={options[output.key]} onChange={(event) => setOptions({ ...options, [output.key]: event.target.checked })} />
        {output.label}
      </label>
      <p className="sc-small sc-muted">{output.detail}</p>
    </div>
  );
}
