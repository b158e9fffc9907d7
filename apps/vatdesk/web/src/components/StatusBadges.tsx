// The status labels every page shows: a period's derived status, a VAT201 import's
// outcome and the annual working paper's status. Colour follows the text: neutral grey,
// done mint, attention amber; an unknown text is neutral.

type Tone = 'neutral' | 'done' | 'done-light' | 'attention' | 'attention-light';

const PERIOD_TONES: Readonly<Record<string, Tone>> = {
  Incomplete: 'neutral',
  Reconciled: 'done',
  'Reconciled with accepted items': 'done-light',
  'Component mismatch': 'attention',
  'Unexplained difference': 'attention-light',
  'Review required': 'attention',
};

const IMPORT_TONES: Readonly<Record<string, Tone>> = {
  'Not imported': 'neutral',
  'Imported successfully': 'done',
  'Imported with review items': 'attention',
};

const PAPER_TONES: Readonly<Record<string, Tone>> = {
  'In progress': 'neutral',
  'Review required': 'attention',
  Complete: 'done',
};

export function statusTone(table: Readonly<Record<string, Tone>>, status: string): Tone {
  return Object.prototype.hasOwnProperty.call(table, status) ? table[status]! : 'neutral';
}

function Badge({ status, tone, kind }: { status: string; tone: Tone; kind: string }) {
  return (
    <span className={`vat-badge vat-badge--${tone}`} data-kind={kind} data-tone={tone}>
      {status}
    </span>
  );
}

export function PeriodStatusBadge({ status }: { status: string }) {
  return <Badge status={status} tone={statusTone(PERIOD_TONES, status)} kind="period-status" />;
}

export function ImportOutcomeBadge({ outcome }: { outcome: string }) {
  return <Badge status={outcome} tone={statusTone(IMPORT_TONES, outcome)} kind="import-outcome" />;
}

export function WorkingPaperStatusPill({ status }: { status: string }) {
  return <Badge status={status} tone={statusTone(PAPER_TONES, status)} kind="working-paper-status" />;
}
