// The summary of one calculation: classification, rate basis, payment pattern,
// rationale and the initial measurement (or the expensed-lease sentence).
import { formatCurrency } from '@tolvar/web/money';
import { rateBasisLabel } from '../../lib/leaseDefaults.ts';
import { paymentScheduleSummary } from '../../lib/scheduleSummary';
import type { LeaseCalculationResult, LeaseInput } from '../../records.ts';

const asIncurredNote =
  'Section 20.15(b) as-incurred basis — payment increases are structured in line with expected general inflation to compensate the lessor for expected inflationary cost increases.';

function isSmeAsIncurred(input: LeaseInput): boolean {
  return input.framework === 'ifrsSme' && input.smeOperatingLeaseExpenseBasis === 'asIncurredExpectedInflation';
}

function RouBuildUp({ input, result, currency }: { input: LeaseInput; result: LeaseCalculationResult; currency: string }) {
  const sme = input.framework === 'ifrsSme';
  const money = (amount: number | null | undefined) => formatCurrency(amount ?? 0, currency);
  return (
    <div className="ldk-inline-panel" data-testid="rou-build-up">
      <h4 className="ldk-section-title">{sme ? 'Initial finance-lease asset build-up' : 'IFRS 16.24 initial ROU build-up'}</h4>
      {sme && (
        <p className="text-xs">
          IFRS for SMEs Section 20.9 — recognised at the lower of fair value and the present value of minimum lease
          payments; components below are shown for transparency (zeros remain visible).
        </p>
      )}
      <p className="tabular-nums">
        {money(result.initialLeaseLiability)} liability + {money(input.initialDirectCosts)} IDC +{' '}
        {money(input.restorationCostEstimate)} restoration − {money(input.leaseIncentiveReceived)} incentive +{' '}
        {money(input.prepaymentsAtCommencement)} prepayments = {money(result.initialRouAsset)}
        {sme ? ' initial finance-lease asset' : ' Initial ROU'}
      </p>
    </div>
  );
}

export function SummaryTab({ input, result, currency }: { input: LeaseInput; result: LeaseCalculationResult; currency: string }) {
  const { classification } = result;
  const capitalised = classification.treatment === 'capitalize';
  const { financial } = input;
  const balloon = financial.balloonPayment ?? 0;
  const guaranteed = financial.guaranteedResidual ?? 0;
  const unguaranteed = financial.unguaranteedResidual ?? 0;
  const money = (amount: number) => formatCurrency(amount, currency);
  return (
    <div className="flex flex-col gap-4">
      <p className="flex flex-wrap items-center gap-2">
        <span>{classification.frameworkLabel}</span>
        <span className={capitalised ? 'ldk-tag-blue' : 'ldk-tag-gray'}>{capitalised ? 'Capitalised' : 'Expensed'}</span>
        <span>{classification.leaseTermMonths} months</span>
      </p>
      <p>
        Rate basis: {rateBasisLabel(financial.rateSource)} · Discount rate {Number(financial.borrowingRatePercent).toFixed(2)}% p.a.
      </p>
      <section className="ldk-inline-panel">
        <h4 className="ldk-section-title">Payment schedule</h4>
        <p>{paymentScheduleSummary(financial.paymentSchedule)}</p>
        {isSmeAsIncurred(input) && <p className="text-xs">{asIncurredNote}</p>}
        <dl className="grid grid-cols-3 gap-2">
          <div>
            <dt className="ldk-label">Balloon payment</dt>
            <dd className="tabular-nums">{money(balloon)}</dd>
          </div>
          <div>
            <dt className="ldk-label">Guaranteed residual value</dt>
            <dd className="tabular-nums">{money(guaranteed)}</dd>
          </div>
          <div>
            <dt className="ldk-label">Terminal contractual total</dt>
            <dd className="tabular-nums">{money(balloon + guaranteed)}</dd>
          </div>
        </dl>
        {unguaranteed > 0 && (
          <p className="text-xs">
            Unguaranteed residual value: {money(unguaranteed)} — used only to derive the implicit rate and excluded from
            the lessee liability.
          </p>
        )}
      </section>
      <div>
        {classification.rationale.map((line, index) => (
          <p key={index}>· {line}</p>
        ))}
      </div>
      {capitalised ? (
        <>
          <div className="grid grid-cols-2 gap-3">
            <div className="ldk-metric">
              <div className="ldk-label">Initial lease liability</div>
              <div className="text-xl tabular-nums">{money(result.initialLeaseLiability)}</div>
            </div>
            <div className="ldk-metric">
              <div className="ldk-label">Initial ROU asset</div>
              <div className="text-xl tabular-nums">{money(result.initialRouAsset)}</div>
            </div>
          </div>
          <RouBuildUp input={input} result={result} currency={currency} />
        </>
      ) : (
        <p>
          {isSmeAsIncurred(input)
            ? 'Rentals expensed as incurred under the Section 20.15(b) expected-inflation election — no balance-sheet recognition.'
            : 'Rentals expensed straight-line — no balance-sheet recognition.'}
        </p>
      )}
    </div>
  );
}
