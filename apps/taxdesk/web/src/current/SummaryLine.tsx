// One line of a computation: label left, figure right.
export interface SummaryLineProps {
  label: string;
  value: string;
  bold?: boolean;
  muted?: boolean;
  divider?: boolean;
  final?: boolean;
}

export function SummaryLine({ label, value, bold, muted, divider, final }: SummaryLineProps) {
  const classes = ['tax-summary-line', bold && 'is-bold', muted && 'tax-muted', divider && 'tax-rule-above', final && 'tax-rule-final'].filter(Boolean).join(' ');
  return (
    <div className={classes}>
      <span>{label}</span>
      <span className={`tax-figure${final ? ' tax-rule-final-value' : ''}`}>{value}</span>
    </div>
  );
}
