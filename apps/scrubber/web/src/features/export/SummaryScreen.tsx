// Step 5: the verified result of an export: what was searched, where the outputs
// are, and every warning and reminder.
import { Notice } from '../../components/Notice.tsx';
import type { ExportSummary } from '../../export/runExport.ts';
import { showInFolder } from '../../lib/nativeCommands.ts';
import { WarningList } from './WarningList.tsx';

export interface SummaryScreenProps {
  summary: ExportSummary;
  onBackToReview: () => void;
  onBackToProject: () => void;
}

export function SummaryScreen({ summary, onBackToReview, onBackToProject }: SummaryScreenProps) {
  const groups: Array<[string, string[]]> = [
    ['Sanitized workbooks', summary.xlsxFiles],
    ['CSV exports', summary.csvFiles],
    ['AI-friendly exports', summary.aiFiles],
    ['Reports', summary.reportFiles],
  ];
  return (
    <div className="sc-stack" data-testid="summary-screen">
      <section className="sc-panel">
        <h2 className="sc-h2">Your safe copies are ready</h2>
      </section>
      <Notice tone="success" testId="summary-verified">
        <strong>Independent canary verification passed.</strong> {summary.verification.outputsChecked} output(s) checked against {summary.verification.canariesChecked} approved original
        value(s); {summary.totalReplacements} replacement(s) made. Human review is still required. Output folder: {summary.outputFolder}
      </Notice>
      <section className="sc-choices">
        <div className="sc-panel sc-choice">
          <h3 className="sc-h">Verified review candidates</h3>
          <p className="sc-small">Use the sanitized workbooks, CSVs, Markdown exports, and safe report only after you have opened and checked them.</p>
        </div>
        <div className="sc-panel sc-choice">
          <h3 className="sc-h">Do not upload the private project data</h3>
          <p className="sc-small">
            The vault and encrypted detailed report stay under <code className="sc-code">.tolvar-sanitizer</code> and can re-identify placeholders.
          </p>
        </div>
      </section>
      <div className="sc-row">
        <button type="button" className="sc-button sc-button--primary" onClick={() => void showInFolder(summary.outputFolder).catch(() => undefined)}>
          Open output folder
        </button>
        <button type="button" className="sc-button" onClick={onBackToReview}>
          Back to review
        </button>
        <button type="button" className="sc-button" onClick={onBackToProject}>
          Back to project
        </button>
      </div>
      {groups
        .filter(([, names]) => names.length > 0)
        .map(([title, names]) => (
          <section className="sc-panel" key={title} data-testid={`summary-${title}`}>
            <h3 className="sc-h">{title}</h3>
            <ul className="sc-files-list">
              {names.map((name) => (
                <li key={name}>{name}</li>
              ))}
            </ul>
          </section>
        ))}
      <Notice tone="warning" testId="summary-warnings">
        <strong>Warnings and reminders - read before sharing anything</strong>
        <WarningList warnings={summary.warnings} />
      </Notice>
    </div>
  );
}
