// The cost-by-class donut (recharts), loaded with the dashboard's chart only.
import { Cell, Pie, PieChart } from 'recharts';
import { formatMoney } from '../model/money.ts';
import type { Slice } from './dashboardFigures.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export default function CostDonut({ slices }: { slices: Slice[] }) {
  const total = slices.reduce((sum, s) => sum + s.value, 0);
  return (
    <div className="flex flex-wrap items-center gap-6">
      <div className="relative" style={{ width: 220, height: 220 }}>
        <PieChart width={220} height={220}>
          <Pie data={slices} dataKey="value" nameKey="name" innerRadius="58%" outerRadius="88%" paddingAngle={1.5} isAnimationActive={false} stroke="none">
            {slices.map((slice, i) => (
              <Cell key={slice.name} className={`adk-series-${(i % 6) + 1}`} />
            ))}
          </Pie>
        </PieChart>
        <div className="pointer-events-none absolute inset-0 flex flex-col items-center justify-center text-center">
          <span className="adk-muted text-xs">Total cost</span>
          <span className="adk-mono text-sm font-bold">{formatMoney(roundToCents(total))}</span>
        </div>
      </div>
      <ul className="space-y-1 text-sm" data-testid="donut-legend">
        {slices.map((slice, i) => (
          <li key={slice.name} className="flex items-center gap-2">
            <span className={`adk-series-${(i % 6) + 1} inline-block h-3 w-3 rounded-sm`} aria-hidden="true" />
            <span className="min-w-[10rem]">{slice.name}</span>
            <span className="adk-mono">{formatMoney(slice.value)}</span>
            <span className="adk-muted">{total > 0 ? ((slice.value / total) * 100).toFixed(1) : '0.0'}%</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
