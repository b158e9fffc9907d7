// One tank as a bank account of diesel: its reconciled ledger position, each tank week
// with its status, and the chronological movement history with a running balance.
// Week figures come from the engine's tank-week maths; statuses, warnings and the
// history lines are read from them here.
import type { DieselDocument, LedgerAccount, LitreMovement, Tank, TankWeek } from '../../lib/model/document.ts';
import { ledgerBalance } from '../../lib/model/ledger.ts';
import { reconcileTankWeek } from '../../lib/model/tankWeeks.ts';
import { litresToMl, mlToLitres } from '../../lib/model/units.ts';

export type TankWeekStatus = 'Balanced' | 'Shortage recorded' | 'Surplus review' | 'Awaiting dip' | 'Needs correction';

export interface TankWeekReconciliation {
  tankWeekId: string;
  isoWeek: string;
  weekStart: string;
  weekEnd: string;
  openingLitres: number;
  purchasesLitres: number;
  transfersInLitres: number;
  issuesLitres: number;
  transfersOutLitres: number;
  recordedLossesLitres: number;
  expectedClosingLitres: number;
  physicalClosingLitres: number | null;
  signedRawVarianceLitres: number | null;
  unexplainedShortageLitres: number;
  postedAdjustmentLitres: number;
  finalLedgerClosingLitres: number;
  status: TankWeekStatus;
  adjustmentMovementId?: string;
  adjustmentDirection: 'out' | 'in' | null;
}

export interface TankMovementLine {
  movementId: string;
  date: string;
  type: string;
  typeLabel: string;
  direction: 'in' | 'out';
  litres: number;
  counterparty: string;
  memo: string;
  status: string;
  balanceAfterLitres: number;
  sheetId?: string;
  purchaseId?: string;
  tankWeekId?: string;
  reference: string;
  auditLabel: string;
}

export interface TankReconciliation {
  tank: Tank;
  capacityLitres: number;
  balanceLitres: number;
  freeSpaceLitres: number;
  totalInLitres: number;
  totalOutLitres: number;
  latestAcceptedDip: { litres: number; date: string; acceptedAt?: string; isoWeek: string } | null;
  currentWarning: string | null;
  weeks: TankWeekReconciliation[];
  lines: TankMovementLine[];
}

const TYPE_LABELS: Record<string, string> = {
  opening: 'Opening dip',
  purchase: 'Purchase in',
  tank_issue: 'Issued to machine',
  transfer: 'Transfer',
  garage_fill: 'Garage fill',
  spill_loss: 'Recorded loss',
  reversal: 'Reversal',
};

export function movementTypeLabel(movement: Pick<LitreMovement, 'type' | 'sourceAccountId' | 'destinationAccountId'>, tankAccountId: string): string {
  if (movement.type === 'variance') {
    if (movement.sourceAccountId === tankAccountId) return 'Unexplained shortage adjustment';
    if (movement.destinationAccountId === tankAccountId) return 'Surplus stock adjustment';
    return 'Variance';
  }
  return TYPE_LABELS[movement.type] ?? movement.type;
}

const postedVariance = (m: LitreMovement, week: TankWeek) => m.type === 'variance' && m.status === 'posted' && m.tankWeekId === week.id;

export function weekStatus(
  week: Pick<TankWeek, 'acceptedClosingMl'>,
  figures: { physicalClosingMl: number | null; expectedClosingMl: number; varianceMl: number | null; postedVarianceAdjustmentMl: number },
  varianceCount: number,
): TankWeekStatus {
  const accepted = typeof week.acceptedClosingMl === 'number' ? week.acceptedClosingMl : null;
  const adjustment = figures.postedVarianceAdjustmentMl;
  if (figures.physicalClosingMl === null || figures.varianceMl === null) {
    return accepted !== null || adjustment !== 0 || varianceCount !== 0 ? 'Needs correction' : 'Awaiting dip';
  }
  const variance = figures.varianceMl;
  if (
    figures.expectedClosingMl < 0 ||
    accepted !== figures.physicalClosingMl ||
    adjustment !== variance ||
    (variance === 0 && varianceCount !== 0) ||
    (variance !== 0 && varianceCount !== 1)
  ) {
    return 'Needs correction';
  }
  if (variance === 0) return 'Balanced';
  return variance < 0 ? 'Shortage recorded' : 'Surplus review';
}

function reconcileWeek(doc: Pick<DieselDocument, 'movements' | 'tankWeeks'>, week: TankWeek): TankWeekReconciliation {
  const figures = reconcileTankWeek(doc, week);
  const variances = doc.movements.filter((m) => postedVariance(m, week));
  const variance = figures.varianceMl;
  const adjustment = figures.postedVarianceAdjustmentMl;
  return {
    tankWeekId: week.id,
    isoWeek: week.isoWeek,
    weekStart: week.weekStart,
    weekEnd: week.weekEnd,
    openingLitres: mlToLitres(figures.openingMl),
    purchasesLitres: mlToLitres(figures.purchasesMl),
    transfersInLitres: mlToLitres(figures.transfersInMl),
    issuesLitres: mlToLitres(figures.issuesMl),
    transfersOutLitres: mlToLitres(figures.transfersOutMl),
    recordedLossesLitres: mlToLitres(figures.recordedLossesMl),
    expectedClosingLitres: mlToLitres(figures.expectedClosingMl),
    physicalClosingLitres: figures.physicalClosingMl === null ? null : mlToLitres(figures.physicalClosingMl),
    signedRawVarianceLitres: variance === null ? null : mlToLitres(variance),
    unexplainedShortageLitres: variance !== null && variance < 0 ? mlToLitres(-variance) : 0,
    postedAdjustmentLitres: mlToLitres(adjustment),
    finalLedgerClosingLitres: mlToLitres(figures.finalLedgerClosingMl),
    status: weekStatus(week, figures, variances.length),
    ...(variances.length === 1 ? { adjustmentMovementId: variances[0]!.id } : {}),
    adjustmentDirection: adjustment < 0 ? 'out' : adjustment > 0 ? 'in' : null,
  };
}

interface Registers {
  accounts: readonly LedgerAccount[];
  entries: readonly { id: string; code: string; name: string; accountId: string }[];
}

function counterpartyText(accountId: string, { accounts, entries }: Registers): string {
  const account = accounts.find((a) => a.id === accountId);
  if (!account) return 'Unknown';
  if (account.kind === 'asset' || account.kind === 'tank' || account.kind === 'portable_batch') {
    const entry = entries.find((e) => e.accountId === account.id || (account.entityId !== undefined && e.id === account.entityId));
    if (entry) return `${entry.code}: ${entry.name}`;
  }
  if (account.kind === 'supplier') return account.label || 'Supplier';
  return account.label || account.id;
}

function referenceText(m: LitreMovement, weeks: readonly TankWeek[]): string {
  const parts: string[] = [];
  if (m.purchaseId) parts.push(`Purchase ${m.purchaseId}`);
  if (m.sheetId) parts.push(`Sheet ${m.sheetId}`);
  if (m.tankWeekId) parts.push(`Tank week ${weeks.find((w) => w.id === m.tankWeekId)?.isoWeek ?? m.tankWeekId}`);
  if (m.reversesMovementId) parts.push(`Reverses ${m.reversesMovementId}`);
  return parts.join(' · ');
}

function auditLabel(m: LitreMovement): string {
  if (m.status === 'voided') return m.voidedByMovementId ? `Voided original · reversed by ${m.voidedByMovementId}` : 'Voided original';
  if (m.type === 'reversal') return m.reversesMovementId ? `Posted reversal of ${m.reversesMovementId}` : 'Posted reversal';
  return 'Posted';
}

// Millilitres of a stored litre figure; an unreadable one counts as none.
const stockMl = (litres: number) => (Number.isFinite(litres) ? litresToMl(litres) : 0);

const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

function currentWarning(balanceMl: number, capacityLitres: number, weeks: readonly TankWeekReconciliation[]): string | null {
  if (balanceMl < 0) return 'The reconciled ledger balance is negative. Review missing inflows or incorrect issues.';
  if (balanceMl > stockMl(capacityLitres)) {
    return "The reconciled ledger balance exceeds the tank's physical capacity. Review duplicate inflows or an incorrect opening balance.";
  }
  const week = weeks.find((w) => w.status !== 'Balanced');
  if (!week) return null;
  switch (week.status) {
    case 'Awaiting dip':
      return `${week.isoWeek} is awaiting a physical closing dip.`;
    case 'Shortage recorded':
      return `${week.isoWeek} records ${week.unexplainedShortageLitres} L as an unexplained shortage excluded from the claim.`;
    case 'Surplus review':
      return `${week.isoWeek} has a stock surplus that remains a reconciliation control.`;
    default:
      return `${week.isoWeek} needs correction before its reconciliation is current.`;
  }
}

export function buildTankReconciliation(doc: DieselDocument, tankId: string): TankReconciliation | null {
  const tank = doc.tanks.find((t) => t.id === tankId);
  if (!tank) return null;
  const account = tank.accountId;
  const registers: Registers = {
    accounts: doc.accounts,
    entries: [...doc.assets, ...doc.tanks, ...doc.portableBatches],
  };

  const own = doc.movements
    .filter((m) => m.status !== 'draft' && (m.sourceAccountId === account || m.destinationAccountId === account))
    .sort((a, b) => byText(a.date, b.date) || byText(a.createdAt ?? '', b.createdAt ?? '') || byText(a.id, b.id));
  let totalInMl = 0;
  let totalOutMl = 0;
  let runningMl = 0;
  const lines: TankMovementLine[] = own.map((m) => {
    const into = m.destinationAccountId === account;
    if (m.status === 'posted' && m.type !== 'reversal') {
      if (into) totalInMl += m.litresMl;
      else totalOutMl += m.litresMl;
    }
    runningMl += into ? m.litresMl : -m.litresMl;
    return {
      movementId: m.id,
      date: m.date,
      type: m.type,
      typeLabel: movementTypeLabel(m, account),
      direction: into ? 'in' : 'out',
      litres: mlToLitres(m.litresMl),
      counterparty: counterpartyText(into ? m.sourceAccountId : m.destinationAccountId, registers),
      memo: m.memo ?? '',
      status: m.status,
      balanceAfterLitres: mlToLitres(runningMl),
      ...(m.sheetId ? { sheetId: m.sheetId } : {}),
      ...(m.purchaseId ? { purchaseId: m.purchaseId } : {}),
      ...(m.tankWeekId ? { tankWeekId: m.tankWeekId } : {}),
      reference: referenceText(m, doc.tankWeeks),
      auditLabel: auditLabel(m),
    };
  });

  const balanceMl = ledgerBalance(account, doc.movements);
  const capacity = tank.capacityLitres;
  const capacityMl = stockMl(capacity);
  const tankWeeks = doc.tankWeeks
    .filter((w) => w.tankEntityId === tank.id || w.tankAccountId === account)
    .sort((a, b) => byText(b.weekStart, a.weekStart) || byText(b.id, a.id));
  const weeks = tankWeeks.map((w) => reconcileWeek(doc, w));
  const accepted = tankWeeks.find((w) => typeof w.acceptedClosingMl === 'number');

  return {
    tank,
    capacityLitres: capacity,
    balanceLitres: mlToLitres(balanceMl),
    freeSpaceLitres: mlToLitres(Math.min(capacityMl, Math.max(0, capacityMl - balanceMl))),
    totalInLitres: mlToLitres(totalInMl),
    totalOutLitres: mlToLitres(totalOutMl),
    latestAcceptedDip: accepted
      ? { litres: mlToLitres(accepted.acceptedClosingMl as number), date: accepted.weekEnd, acceptedAt: accepted.acceptedAt, isoWeek: accepted.isoWeek }
      : null,
    currentWarning: currentWarning(balanceMl, capacity, weeks),
    weeks,
    lines,
  };
}
