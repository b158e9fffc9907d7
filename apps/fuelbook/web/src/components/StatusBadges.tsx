// The three short status words of the screens: claim readiness, audit severity and
// exception status. A status outside the table draws nothing.
import type { ReadinessStatus } from '../lib/claim/readiness.ts';
import type { AuditSeverity } from '../lib/claim/auditIssues.ts';

interface BadgeLook {
  text: string;
  className: string;
}

const READINESS: Record<ReadinessStatus, BadgeLook> = {
  Ready: { text: 'Ready', className: 'status-ok' },
  NeedsReview: { text: 'Needs review', className: 'status-warn' },
  HighRisk: { text: 'High risk', className: 'status-risk' },
};

const SEVERITY: Record<AuditSeverity, BadgeLook> = {
  Critical: { text: 'Critical', className: 'status-risk' },
  High: { text: 'High', className: 'status-risk' },
  Warning: { text: 'Warning', className: 'status-warn' },
  Info: { text: 'Info', className: 'status-info' },
};

const EXCEPTION_STATUS: Record<string, BadgeLook> = {
  Open: { text: 'Open', className: 'status-warn' },
  Resolved: { text: 'Resolved', className: 'status-ok' },
  AcceptedRisk: { text: 'Accepted risk', className: 'status-muted' },
};

function Badge({ table, status }: { table: Record<string, BadgeLook>; status: string | undefined | null }) {
  const look = status != null && Object.hasOwn(table, status) ? table[status] : undefined;
  if (!look) return null;
  return <span className={`status ${look.className}`}>{look.text}</span>;
}

export function ReadinessBadge({ status }: { status: ReadinessStatus | string | undefined | null }) {
  return <Badge table={READINESS} status={status} />;
}

export function SeverityBadge({ severity }: { severity: AuditSeverity | string | undefined | null }) {
  return <Badge table={SEVERITY} status={severity} />;
}

export function ExceptionStatusBadge({ status }: { status: string | undefined | null }) {
  return <Badge table={EXCEPTION_STATUS} status={status} />;
}
