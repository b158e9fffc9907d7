// A small bordered card: a muted label over a figure.
export interface MetricCardProps {
  label: string;
  value: string;
  tone?: 'default' | 'review' | 'soft';
}

export function MetricCard({ label, value, tone = 'default' }: MetricCardProps) {
  return (
    <div className={`tax-metric tax-metric-${tone}`}>
      <p className="tax-metric-label">{label}</p>
      <p className="tax-metric-value">{value}</p>
    </div>
  );
}
