// The header's Register Health line and the panel it opens.
import { useState } from 'react';
import { formatMoney } from '../model/money.ts';
import { Modal } from '../components/Modal.tsx';
import { healthStatusText, moreRowsText, ROWS_PER_ISSUE, type HealthIssue, type HealthResult } from './registerHealth.ts';

const STATUS_LABEL = { passed: 'Tolvar Checks Passed', review: 'Review Recommended', attention: 'Attention Required' } as const;
const DOT = { passed: 'bg-emerald-500', review: 'bg-amber-500', attention: 'bg-red-600' } as const;

export function HealthStatus({ result }: { result: HealthResult }) {
  const [open, setOpen] = useState(false);
  const text = healthStatusText(result);
  return (
    <>
      <button
        type="button"
        title="Open Register Health"
        aria-label={`Register Health: ${text}. Open details.`}
        className="flex items-center gap-2 rounded-full border border-[var(--adk-line-strong)] px-3 py-1 text-xs font-semibold hover:bg-[var(--adk-hover)]"
        onClick={() => setOpen(true)}
        data-testid="health-status"
      >
        <span className={`h-2.5 w-2.5 rounded-full ${DOT[result.status]}`} aria-hidden="true" />
        {text}
      </button>
      {open && <HealthPanel result={result} onClose={() => setOpen(false)} />}
    </>
  );
}

function IssueCard({ issue, dateLabel }: { issue: HealthIssue; dateLabel: string | null }) {
  const more = moreRowsText(issue.count);
  return (
    <section className="adk-card space-y-2" data-testid={`health-issue-${issue.id}`}>
      <header className="flex flex-wrap items-center justify-between gap-2">
        <h4 className="font-bold">
          {issue.title} — {issue.count} {issue.count === 1 ? 'asset' : 'assets'}
        </h4>
        <span className={`adk-badge ${issue.severity === 'critical' ? 'text-red-700' : 'text-amber-700'}`}>
          {issue.severity === 'critical' ? 'Attention Required' : 'Review Recommended'}
        </span>
      </header>
      <p className="text-sm">
        <strong>Explanation:</strong> {issue.explanation}
      </p>
      <p className="text-sm">
        <strong>Recommended action:</strong> {issue.recommendedAction}
      </p>
      <table className="adk-table">
        <thead>
          <tr>
            <th>Code</th>
            <th>Description</th>
            <th>Class</th>
            <th>{dateLabel ? `Carrying amount at ${dateLabel}` : 'FY-end carrying amount'}</th>
            <th>Issue reason</th>
          </tr>
        </thead>
        <tbody>
          {issue.assets.slice(0, ROWS_PER_ISSUE).map((row, i) => (
            <tr key={`${row.code}-${i}`}>
              <td className="adk-mono">{row.code}</td>
              <td>{row.name}</td>
              <td>{row.assetClass}</td>
              <td className="adk-mono text-right">{row.carryingAmount === null ? '—' : formatMoney(row.carryingAmount)}</td>
              <td>{row.reason}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {more && <p className="adk-muted text-sm">{more}</p>}
    </section>
  );
}

export function HealthPanel({ result, onClose }: { result: HealthResult; onClose(): void }) {
  const none = result.criticalIssues.length === 0 && result.reviewIssues.length === 0;
  return (
    <Modal
      title="Register Health"
      onClose={onClose}
      wide
      testId="health-panel"
      footer={
        <div className="flex w-full items-center justify-between gap-4">
          <p className="adk-muted text-xs">
            Tolvar Checks are designed to highlight data-quality and import-review matters. They do not replace professional judgement, audit procedures, or review of the underlying records.
          </p>
          <button type="button" className="adk-btn" onClick={onClose}>
            Close
          </button>
        </div>
      }
    >
      <span className="adk-badge">{STATUS_LABEL[result.status]}</span>
      <p className="text-sm">
        Tolvar Checks review the asset register for data-quality issues that may affect depreciation, tax allowances, deferred tax, PPE notes, and audit review. This does not replace accountant or auditor judgement.
      </p>
      <p className="text-sm">
        Most issues shown here arise from importing legacy asset registers. They do not necessarily mean the current user made a mistake. The purpose is to preserve the old register while making incomplete or risky data visible so it can be cleaned up over time.
      </p>
      <p className="text-sm">
        Assets created directly in Tolvar usually have fewer possible issues because the form guides the user. The most common direct-entry review items are incomplete depreciation terms, missing tax information, unusual residual values, or values that do not make sense mathematically.
      </p>
      <p className="text-sm">
        {result.carryingAmountDateLabel
          ? `Carrying amounts shown in this panel are calculated at ${result.carryingAmountDateLabel}.`
          : 'Carrying amounts shown in this panel are calculated at the automatic current financial year-end.'}
      </p>
      {result.criticalIssues.length > 0 && (
        <>
          <h3 className="text-base font-extrabold">Critical issues</h3>
          {result.criticalIssues.map((issue) => (
            <IssueCard key={issue.id} issue={issue} dateLabel={result.carryingAmountDateLabel} />
          ))}
        </>
      )}
      {result.reviewIssues.length > 0 && (
        <>
          <h3 className="text-base font-extrabold">Review items</h3>
          {result.reviewIssues.map((issue) => (
            <IssueCard key={issue.id} issue={issue} dateLabel={result.carryingAmountDateLabel} />
          ))}
        </>
      )}
      {none && <p className="text-sm">No data-quality or calculation-readiness issues were detected by Tolvar Checks.</p>}
      <h3 className="text-base font-extrabold">Clean checks</h3>
      <ul className="space-y-1 text-sm">
        {result.passedChecks.map((label) => (
          <li key={label}>
            <span aria-hidden="true" className="text-emerald-600">
              ✓{' '}
            </span>
            {label}
          </li>
        ))}
      </ul>
    </Modal>
  );
}
