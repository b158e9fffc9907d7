// The read-only payment visualisation of one saved lease: the engine's rows as
// stacked interest and capital bars with the closing liability as a line, beside the
// liability payment table, printable on its own. Nothing is recalculated here.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { trapTab } from '@tolvar/web/dialog/dialogFocus.ts';
import { Bar, CartesianGrid, ComposedChart, Legend, Line, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { formatCurrency, formatCurrencyWhole } from '@tolvar/web/money';
import { barShape } from './barShape.tsx';
import { PaymentScheduleTable } from './PaymentScheduleTable.tsx';
import { terminalCashFlow } from '../../lib/inputHelpers';
import { paymentScheduleSummary } from '../../lib/scheduleSummary';
import type { AmortizationRow, LeaseInput } from '../../records.ts';
import './paymentVisualisation.css';

export const bodyOpenClass = 'ldk-payment-visualisation-open';
// The line draws a dot on every point only up to this many rows.
export const maxRowsWithDots = 18;

interface TooltipEntry {
  name?: string | number;
  value?: number | string | null;
  color?: string;
}

export function ChartTooltip({
  active,
  payload,
  label,
  currency = 'ZAR',
}: {
  active?: boolean;
  payload?: TooltipEntry[];
  label?: string | number;
  currency?: string;
}) {
  if (!active || !payload || payload.length === 0) return null;
  return (
    <div className="ldk-chart-tooltip">
      <div className="font-semibold">{label}</div>
      {payload.map((entry, index) => (
        <div key={index} className="flex items-center gap-2">
          <span aria-hidden="true" style={{ background: entry.color, width: 8, height: 8, borderRadius: 9999, display: 'inline-block' }} />
          <span>{entry.name}</span>
          <span className="tabular-nums">{formatCurrency(entry.value ?? 0, currency)}</span>
        </div>
      ))}
    </div>
  );
}

interface Size {
  width: number;
  height: number;
}
// The chart's size where its box has none to measure (a page that is not laid out).
const sizeUnmeasured: Size = { width: 640, height: 352 };

// The chart in its box, drawn first at the box's size as measured before the first paint:
// one drawing of every bar, not one at a guessed size and another once the box is measured.
function ChartBox({ rows, currency }: { rows: AmortizationRow[]; currency: string }) {
  const box = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState<Size | null>(null);
  useLayoutEffect(() => {
    const { width, height } = box.current!.getBoundingClientRect();
    setSize(width > 0 && height > 0 ? { width: Math.round(width), height: Math.round(height) } : sizeUnmeasured);
  }, []);
  return (
    <div ref={box} className="ldk-payment-visualisation-chart" role="img" aria-label="Stacked interest and capital bars with closing lease liability line">
      {size && <Chart rows={rows} currency={currency} size={size} />}
    </div>
  );
}

function Chart({ rows, currency, size }: { rows: AmortizationRow[]; currency: string; size: Size }) {
  const tick = (value: number) => formatCurrencyWhole(value, currency);
  return (
    <ResponsiveContainer width="100%" height="100%" minWidth={0} minHeight={0} initialDimension={size}>
      <ComposedChart data={rows} margin={{ top: 18, right: 12, left: 0, bottom: 6 }}>
        <CartesianGrid vertical={false} />
        <XAxis dataKey="periodLabel" axisLine={false} tickLine={false} minTickGap={24} interval="preserveStartEnd" tick={{ fontSize: 11 }} />
        <YAxis yAxisId="movement" orientation="left" axisLine={false} tickLine={false} width={64} tickMargin={8} tick={{ fontSize: 11 }} tickFormatter={tick} />
        <YAxis yAxisId="liability" orientation="right" axisLine={false} tickLine={false} width={64} tickMargin={8} tick={{ fontSize: 11 }} tickFormatter={tick} />
        <Tooltip cursor={{ fill: 'rgba(15, 27, 45, 0.05)' }} content={<ChartTooltip currency={currency} />} />
        <Legend iconType="circle" wrapperStyle={{ fontSize: 12, paddingTop: 10 }} />
        <Bar shape={barShape} dataKey="interestExpense" name="Interest" stackId="movement" yAxisId="movement" fill="#25c2b0" isAnimationActive={false} />
        <Bar shape={barShape} dataKey="capitalRepayment" name="Capital" stackId="movement" yAxisId="movement" fill="#2563eb" radius={[3, 3, 0, 0]} isAnimationActive={false} />
        <Line
          dataKey="closingBalance"
          name="Closing liability"
          yAxisId="liability"
          type="monotone"
          stroke="currentColor"
          strokeWidth={2.5}
          dot={rows.length <= maxRowsWithDots}
          activeDot={{ r: 4 }}
          isAnimationActive={false}
        />
      </ComposedChart>
    </ResponsiveContainer>
  );
}

export interface PaymentChartProps {
  open: boolean;
  input: LeaseInput;
  rows: AmortizationRow[];
  currency: string;
  onClose: () => void;
}

export function PaymentChart({ open, input, rows, currency, onClose }: PaymentChartProps) {
  const closeButton = useRef<HTMLButtonElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  const backdrop = useBackdropDismiss(() => onCloseRef.current());

  useEffect(() => {
    if (!open) return undefined;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    document.body.classList.add(bodyOpenClass);
    closeButton.current?.focus();
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') onCloseRef.current();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
      document.body.classList.remove(bodyOpenClass);
      opener?.focus();
    };
  }, [open]);

  if (!open) return null;

  const money = (amount: number) => formatCurrency(amount, currency);
  const { financial, contract } = input;
  const inAdvance = financial.paymentFrequency === 'advance';
  const terminalTotal = terminalCashFlow(input);
  const unguaranteed = financial.unguaranteedResidual ?? 0;
  const periodWord = rows.length === 1 ? 'period' : 'periods';

  // Drawn into the body so that printing can leave out the rest of the page.
  return createPortal(
    <div className="ldk-payment-visualisation-overlay" {...backdrop}>
      <div
        className="ldk-payment-visualisation"
        role="dialog"
        aria-modal="true"
        aria-labelledby="payment-visualisation-title"
        aria-describedby="payment-visualisation-description"
        onKeyDown={trapTab}
      >
        <header className="ldk-payment-visualisation-header">
          <div>
            <p className="ldk-section-title">Engine schedule · read only</p>
            <h2 id="payment-visualisation-title" className="text-lg font-semibold">
              Payment visualisation · {contract.leaseNumber || 'Unnamed lease'}
            </h2>
            <p id="payment-visualisation-description" className="text-sm">
              {contract.provider || 'Unknown provider'} · {rows.length} schedule {periodWord}
            </p>
          </div>
          <div className="ldk-payment-visualisation-actions flex gap-2">
            <button type="button" className="ldk-btn-secondary" onClick={() => window.print()}>
              Print visualisation
            </button>
            <button type="button" className="ldk-btn-primary" aria-label="Close visualisation" ref={closeButton} onClick={onClose}>
              Close
            </button>
          </div>
        </header>
        <div className="ldk-payment-visualisation-body">
          {rows.length === 0 ? (
            <p>No engine amortisation schedule is available for this lease.</p>
          ) : (
            <>
              <div className="ldk-callout-info" data-testid="payment-visualisation-callout">
                <p>
                  {paymentScheduleSummary(financial.paymentSchedule)} · Payments {inAdvance ? 'in advance' : 'in arrears'}.
                </p>
                {inAdvance && (
                  <p>
                    The contractual commencement payment is excluded from the lease liability under IFRS 16.26, so it is
                    not repeated as a liability-payment row below. Any depreciation-only tail is shown exactly as supplied
                    by the engine.
                  </p>
                )}
                {terminalTotal > 0 && (
                  <p>
                    Balloon payment {money(financial.balloonPayment ?? 0)} · Guaranteed residual value{' '}
                    {money(financial.guaranteedResidual ?? 0)} · Terminal contractual total {money(terminalTotal)}, included
                    once in the engine’s final payment.
                  </p>
                )}
                {unguaranteed > 0 && <p>Unguaranteed residual value {money(unguaranteed)} is excluded from the lessee liability.</p>}
              </div>
              <div className="ldk-payment-visualisation-panels">
                <section className="ldk-payment-visualisation-panel ldk-payment-visualisation-chart-panel">
                  <h3 className="font-semibold">Interest vs capital over the term</h3>
                  <p className="text-sm">
                    Bars show the engine-posted split for each period. The line follows the engine’s closing lease liability.
                  </p>
                  <ChartBox rows={rows} currency={currency} />
                  <p className="ldk-payment-visualisation-note">
                    Values are displayed from the saved engine schedule. No balance, interest or capital amount is recalculated
                    here.
                  </p>
                </section>
                <section className="ldk-payment-visualisation-panel">
                  <div className="flex items-start justify-between gap-2">
                    <div>
                      <h3 className="font-semibold">Liability payment schedule</h3>
                      <p className="text-sm">Exact posted-cent rows from the engine result.</p>
                    </div>
                    <span className="ldk-tag-gray">{currency}</span>
                  </div>
                  <PaymentScheduleTable rows={rows} currency={currency} />
                </section>
              </div>
            </>
          )}
        </div>
      </div>
    </div>,
    document.body,
  );
}
