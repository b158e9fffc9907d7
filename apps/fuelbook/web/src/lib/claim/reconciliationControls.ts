// The three exact controls a claim's figures must pass: the eligibility allocation adds
// back to the issued litres, the controlled-tank outflow adds up, and the estimated
// refund is the classified eligible litres at the refund rate. Each calculated side is
// rounded exactly as the summary rounds its own figure (litres to the millilitre, rand
// with `roundMoney`), so a correct claim never fails on floating-point noise.
import { roundLitres, roundMoney } from '../model/units.ts';
import type { ClaimSummary } from './claimSummary.ts';

export interface ReconciliationControl {
  label: string;
  unit: 'litres' | 'rand';
  calculated: number;
  shared: number;
  difference: number;
  result: 'PASS' | 'FAIL';
}

type ControlFigures = Pick<
  ClaimSummary,
  'eligibleIssueLitres' | 'nonEligibleIssueLitres' | 'unresolvedIssueLitres' | 'allocatedIssueLitres' | 'controlledTankIssueLitres' |
  'recordedKnownLossLitres' | 'unexplainedShortageLitres' | 'totalControlledTankOutflowLitres' | 'refundRate' | 'estimatedRefundAmount'
>;

function control(label: string, unit: ReconciliationControl['unit'], calculated: number, shared: number): ReconciliationControl {
  const round = unit === 'rand' ? roundMoney : roundLitres;
  return { label, unit, calculated, shared, difference: round(calculated - shared), result: calculated === shared ? 'PASS' : 'FAIL' };
}

export function reconciliationControls(s: ControlFigures): ReconciliationControl[] {
  return [
    control('Classified eligible + classified non-eligible + unresolved = allocated issues', 'litres',
      roundLitres(s.eligibleIssueLitres + s.nonEligibleIssueLitres + s.unresolvedIssueLitres), s.allocatedIssueLitres),
    control('Controlled issues + known losses + shortage = controlled outflow', 'litres',
      roundLitres(s.controlledTankIssueLitres + s.recordedKnownLossLitres + s.unexplainedShortageLitres), s.totalControlledTankOutflowLitres),
    control('Classified eligible litres × refund rate = estimated refund', 'rand', roundMoney(s.eligibleIssueLitres * s.refundRate), s.estimatedRefundAmount),
  ];
}
