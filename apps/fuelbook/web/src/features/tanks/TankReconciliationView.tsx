// One tank's reconciliation: its current position, the chosen week's reconciliation
// and the movement history with its running balance.
import { useState } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { formatLitres, formatLongDate } from '../../lib/model/units.ts';
import { HeadingRow } from '../../components/FormParts.tsx';
import { SelectField } from '../../components/SelectField.tsx';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import { buildTankReconciliation, type TankMovementLine, type TankWeekReconciliation, type TankWeekStatus } from './tankReconciliation.ts';

const STATUS_CLASS: Record<TankWeekStatus, string> = {
  Balanced: 'status-ok',
  'Awaiting dip': 'status-muted',
  'Needs correction': 'status-risk',
  'Shortage recorded': 'status-warn',
  'Surplus review': 'status-warn',
};

const NOT_RECORDED = 'Not recorded';
const litresOrNone = (litres: number | null) => (litres === null ? NOT_RECORDED : formatLitres(litres));
const signedLitres = (litres: number | null) => (litres === null ? NOT_RECORDED : `${litres > 0 ? '+' : ''}${formatLitres(litres)}`);

function BackButton({ onBack }: { onBack: () => void }) {
  return (
    <button type="button" className="btn-secondary" onClick={onBack}>
      Back to tanks
    </button>
  );
}

export function TankReconciliationView({ tankId, onBack }: { tankId: string; onBack: () => void }) {
  const { doc } = useDocument();
  const recon = buildTankReconciliation(doc, tankId);
  if (!recon) {
    return (
      <div className="space-y-4">
        <BackButton onBack={onBack} />
        <section className="card">
          <h2 className="text-lg font-semibold">Tank reconciliation</h2>
          <p className="text-sm text-muted">Tank not found.</p>
        </section>
      </div>
    );
  }
  const { tank } = recon;
  return (
    <div className="space-y-6">
      <header className="flex flex-wrap items-start justify-between gap-4">
        <div>
          <h2 className="text-xl font-semibold">Tank reconciliation</h2>
          <p className="font-medium">
            {tank.code}: {tank.name}
          </p>
          <p className="text-sm text-muted">
            {tank.location?.trim() ? tank.location : 'Location not recorded'}
            {tank.active ? '' : ' · Inactive tank'}
          </p>
        </div>
        <BackButton onBack={onBack} />
      </header>

      <section className="card space-y-4" aria-labelledby="tank-position-heading">
        <div>
          <h3 id="tank-position-heading" className="text-base font-semibold">
            Current tank position
          </h3>
          <p className="text-sm text-muted">Reconciled ledger position after posted purchases, issues and accepted variance adjustments.</p>
        </div>
        <StatTileGrid>
          <StatTile label="Capacity" value={formatLitres(recon.capacityLitres)} />
          <StatTile label="Current reconciled ledger balance" value={formatLitres(recon.balanceLitres)} />
          <StatTile label="Free capacity" value={formatLitres(recon.freeSpaceLitres)} />
          <StatTile
            label="Latest accepted physical dip"
            value={recon.latestAcceptedDip ? formatLitres(recon.latestAcceptedDip.litres) : 'None yet'}
            hint={recon.latestAcceptedDip ? `${formatLongDate(recon.latestAcceptedDip.date)} · ${recon.latestAcceptedDip.isoWeek}` : undefined}
          />
          <StatTile label="Total effective inflows" value={formatLitres(recon.totalInLitres)} hint="Voided originals and reversals excluded" />
          <StatTile label="Total effective outflows" value={formatLitres(recon.totalOutLitres)} hint="Voided originals and reversals excluded" />
        </StatTileGrid>
        {recon.currentWarning ? (
          <p className="border border-solid border-amber-300 bg-amber-50 p-3 text-sm text-amber-900" data-tank-warning="">
            {recon.currentWarning}
          </p>
        ) : (
          <p className="text-sm text-muted">No current reconciliation warning.</p>
        )}
      </section>

      <WeeklyReconciliation weeks={recon.weeks} />
      <MovementHistory lines={recon.lines} />
    </div>
  );
}

function WeeklyReconciliation({ weeks }: { weeks: readonly TankWeekReconciliation[] }) {
  const [chosenId, setChosenId] = useState<string | null>(null);
  const week = weeks.find((w) => w.tankWeekId === chosenId) ?? weeks[0];
  return (
    <section className="card space-y-4" data-guide-target="tank-recon-math" aria-labelledby="tank-weekly-heading">
      <div>
        <h3 id="tank-weekly-heading" className="text-base font-semibold">
          Weekly reconciliation
        </h3>
        <p className="text-sm text-muted">Expected stock is calculated before the separate unexplained variance adjustment.</p>
      </div>
      {week ? (
        <>
          <div className="max-w-md">
            <label className="label" htmlFor="tank-recon-week">
              Tank week
            </label>
            <SelectField
              id="tank-recon-week"
              ariaLabel="Weekly reconciliation"
              value={week.tankWeekId}
              onChange={setChosenId}
              options={weeks.map((w) => ({ value: w.tankWeekId, label: `${w.isoWeek} · ${w.status}` }))}
            />
          </div>
          <WeekFigures week={week} />
        </>
      ) : (
        <p className="text-sm text-muted">No weekly reconciliation has been created for this tank yet.</p>
      )}
    </section>
  );
}

function WeekFigures({ week }: { week: TankWeekReconciliation }) {
  const rows: { label: string; value: string; strong?: boolean; guide?: string }[] = [
    { label: 'Opening stock', value: formatLitres(week.openingLitres) },
    { label: 'Purchases into this tank', value: formatLitres(week.purchasesLitres), strong: true },
    { label: 'Transfers in', value: formatLitres(week.transfersInLitres) },
    { label: 'Valid issues', value: formatLitres(week.issuesLitres) },
    { label: 'Transfers out', value: formatLitres(week.transfersOutLitres) },
    { label: 'Recorded known losses', value: formatLitres(week.recordedLossesLitres) },
    { label: 'Expected closing before unexplained adjustment', value: formatLitres(week.expectedClosingLitres), strong: true },
    { label: 'Physical closing dip', value: litresOrNone(week.physicalClosingLitres) },
    { label: 'Signed raw variance (physical − expected)', value: signedLitres(week.signedRawVarianceLitres), strong: true },
    { label: 'Unexplained shortage excluded from claim', value: formatLitres(week.unexplainedShortageLitres), strong: true, guide: 'tank-recon-shortage' },
    { label: 'Posted variance adjustment', value: signedLitres(week.postedAdjustmentLitres) },
    { label: 'Final ledger close after adjustment', value: formatLitres(week.finalLedgerClosingLitres), strong: true },
  ];
  const adjustment = formatLitres(Math.abs(week.postedAdjustmentLitres));
  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-baseline gap-x-3 gap-y-1">
        <p className="font-semibold">{week.isoWeek}</p>
        <p className="text-sm text-muted">
          {formatLongDate(week.weekStart)} to {formatLongDate(week.weekEnd)}
        </p>
        <span className={`status ${STATUS_CLASS[week.status]}`} data-guide-target="tank-recon-status">
          {week.status}
        </span>
      </div>
      <table className="w-full max-w-2xl border-collapse text-sm" aria-label={`Reconciliation of ${week.isoWeek}`}>
        <tbody>
          {rows.map((row) => (
            <tr key={row.label} className="border-0 border-b border-solid border-line last:border-b-0" data-guide-target={row.guide}>
              <th scope="row" className={`py-1.5 pr-4 text-left ${row.strong ? 'font-semibold text-ink' : 'font-normal text-muted'}`}>
                {row.label}
              </th>
              <td className={`py-1.5 text-right tabular-nums ${row.strong ? 'font-semibold' : ''}`}>{row.value}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="text-sm text-muted">
        {week.adjustmentDirection === 'out'
          ? `Posted adjustment: tank → unexplained variance (${adjustment}).`
          : week.adjustmentDirection === 'in'
            ? `Posted adjustment: unexplained variance → tank (${adjustment}). This reconciles stock only and creates no eligible litres.`
            : 'No variance adjustment is currently posted for this week.'}
      </p>
    </div>
  );
}

function MovementHistory({ lines }: { lines: readonly TankMovementLine[] }) {
  return (
    <section className="card space-y-4" data-guide-target="tank-recon-history" aria-labelledby="tank-history-heading">
      <div>
        <h3 id="tank-history-heading" className="text-base font-semibold">
          Movement history
        </h3>
        <p className="text-sm text-muted">
          Chronological audit history. Voided originals and their posted reversals remain visible, while current totals exclude both.
        </p>
      </div>
      {lines.length === 0 ? (
        <p className="text-sm text-muted">No movements yet for this tank.</p>
      ) : (
        <div className="overflow-x-auto">
          <table className="w-full border-collapse text-left" aria-label="Movement history">
            <thead>
              <HeadingRow headings={['Date', 'Movement', 'Counterparty', 'In', 'Out', 'Running balance', 'Reference', 'Audit']} />
            </thead>
            <tbody>
              {lines.map((line) => {
                const voided = line.status === 'voided';
                return (
                  <tr
                    key={line.movementId}
                    className={`border-0 border-b border-solid border-line last:border-b-0 ${voided ? 'bg-hover text-muted' : ''}`}
                    data-movement-id={line.movementId}
                    data-status={line.status}
                  >
                    <td className="td whitespace-nowrap">{formatLongDate(line.date)}</td>
                    <td className="td">
                      <span>{line.typeLabel}</span>
                      {line.memo ? <span className="block text-xs text-muted">{line.memo}</span> : null}
                    </td>
                    <td className="td">{line.counterparty}</td>
                    <td className="td whitespace-nowrap tabular-nums">{line.direction === 'in' ? formatLitres(line.litres) : '—'}</td>
                    <td className="td whitespace-nowrap tabular-nums">{line.direction === 'out' ? formatLitres(line.litres) : '—'}</td>
                    <td className="td whitespace-nowrap tabular-nums">{formatLitres(line.balanceAfterLitres)}</td>
                    <td className="td">{line.reference || '—'}</td>
                    <td className="td">{line.auditLabel}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
