// Step 2: the open project, its source workbooks with their scan state and warnings,
// and the actions to add, remove and scan workbooks, save and go to the review.
import { Badge, type Tone } from '../../components/Badge.tsx';
import { Notice } from '../../components/Notice.tsx';
import type { SourceStatus } from '../../project/projectFile.ts';
import type { ProjectSession } from '../../project/projectOperations.ts';

export interface ProjectScreenProps {
  project: ProjectSession;
  busy: boolean;
  onAddFiles: () => void;
  onRemoveFile: (path: string) => void;
  onScan: () => void;
  onSave: () => void;
  onGoReview: () => void;
  /** Restoring original names into a returned workbook; offered once the shell has it. */
  onRestore?: () => void;
  restoreMessage?: string | null;
}

const FILE_BADGES: Readonly<Record<SourceStatus, { text: string; tone: Tone }>> = {
  scanned: { text: 'scanned', tone: 'green' },
  imported: { text: 'not scanned yet', tone: 'grey' },
  error: { text: 'error', tone: 'red' },
};
const SHOWN_WARNINGS = 6;

export function ProjectScreen(props: ProjectScreenProps) {
  const { project, busy } = props;
  const entries = project.vault.entries.length;
  const anyScanned = project.files.some((file) => file.status === 'scanned');
  return (
    <div className="sc-stack" data-testid="project-screen">
      <section className="sc-panel">
        <div className="sc-row sc-between">
          <div>
            <h2 className="sc-h2">{project.meta.projectName}</h2>
            <p className="sc-small sc-muted sc-path">{project.root}</p>
          </div>
          <div className="sc-row">
            <Badge tone="green">Vault unlocked (encrypted on disk)</Badge>
            {project.dirty ? <Badge tone="amber">Unsaved changes</Badge> : <Badge tone="grey">Saved</Badge>}
            <button type="button" className="sc-button" disabled={!project.dirty || busy} onClick={props.onSave}>
              Save project
            </button>
          </div>
        </div>
        {project.recoveryNotices.map((notice, i) => (
          <Notice key={i} tone="warning">
            <strong>Project recovery completed.</strong> {notice} Review the project, then save once you are satisfied.
          </Notice>
        ))}
      </section>

      <section className="sc-panel">
        <h2 className="sc-h3">Continue this protected project</h2>
        <p className="sc-small" data-testid="project-counts">
          {entries} protected mappings · {project.vault.runs.length} scan runs · {project.vault.exports.length} previous export runs
        </p>
        <div className="sc-row">
          <button type="button" className="sc-button sc-button--primary" disabled={busy} onClick={props.onAddFiles}>
            Sanitize more files
          </button>
          {props.onRestore && (
            // Kept enabled while its own restore runs (marked, and a press then does
            // nothing): a focused button that turns disabled drops the keyboard to the page.
            <button
              type="button"
              className="sc-button"
              disabled={entries === 0}
              aria-disabled={busy || undefined}
              onClick={busy ? undefined : props.onRestore}
            >
              Restore original names
            </button>
          )}
          <button type="button" className="sc-button" disabled={busy || entries === 0} onClick={props.onGoReview}>
            Review saved mappings
          </button>
        </div>
        <p className="sc-small sc-muted">
          Restore original names uses exact, bounded placeholder matches. Formulas, altered tokens, and unknown placeholders are left unchanged for
          manual review. A new copy is always created.
        </p>
        {props.restoreMessage && <Notice tone="success">{props.restoreMessage}</Notice>}
      </section>

      <section className="sc-panel">
        <div className="sc-row sc-between">
          <div>
            <h2 className="sc-h3">Workbooks</h2>
            <p className="sc-small">Add the Excel files for this engagement. Originals are only ever read - never modified.</p>
          </div>
          <button type="button" className="sc-button" disabled={busy} onClick={props.onAddFiles}>
            Add Excel files…
          </button>
        </div>
        {project.files.length === 0 ? (
          <p className="sc-muted">No workbooks added yet.</p>
        ) : (
          <ul className="sc-files" data-testid="file-list">
            {project.files.map((file) => {
              const badge = FILE_BADGES[file.status];
              const more = file.warnings.length - SHOWN_WARNINGS;
              return (
                <li key={file.path} className="sc-file" data-file-name={file.fileName}>
                  <div className="sc-row sc-between">
                    <div>
                      <strong>{file.fileName}</strong> <Badge tone={badge.tone}>{badge.text}</Badge>
                      <div className="sc-small sc-muted sc-path">{file.path}</div>
                    </div>
                    <button type="button" className="sc-button sc-button--small" disabled={busy} onClick={() => props.onRemoveFile(file.path)}>
                      Remove
                    </button>
                  </div>
                  {file.error && <Notice tone="error">{file.error}</Notice>}
                  {file.status === 'scanned' && (
                    <p className="sc-small">
                      {file.detections} detections
                      {file.warnings.length > 0 && ` · ${file.warnings.length} warnings`}
                    </p>
                  )}
                  {file.warnings.length > 0 && (
                    <ul className="sc-warnings">
                      {file.warnings.slice(0, SHOWN_WARNINGS).map((warning, i) => (
                        <li key={i}>{warning.message}</li>
                      ))}
                      {more > 0 && <li>…and {more} more (see report)</li>}
                    </ul>
                  )}
                </li>
              );
            })}
          </ul>
        )}
        <div className="sc-row">
          <button type="button" className="sc-button sc-button--primary" disabled={busy || project.files.length === 0} onClick={props.onScan}>
            {anyScanned ? 'Re-scan workbooks' : 'Scan workbooks'}
          </button>
          <button type="button" className="sc-button" disabled={busy || entries === 0} onClick={props.onGoReview}>
            Go to review ({entries} mappings)
          </button>
        </div>
        <Notice tone="info">
          Scanning runs entirely on this machine. Detected values start as <em>pending</em> - nothing is replaced until you approve it on the review
          screen.
        </Notice>
        <Notice tone="warning">
          <strong>Detector scope:</strong> Tolvar checks labelled SA IDs, VAT/tax/company registration, bank accounts, phone/email/address/name/company
          values, passport numbers, VIN/vehicle registrations and clearly labelled medical information. It cannot reliably classify all free-text
          medical/payroll narrative or text inside images, charts, shapes, macros and other embedded objects. Review those locations manually before
          export.
        </Notice>
      </section>
    </div>
  );
}
