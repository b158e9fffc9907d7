// "Accept": the reconciliation in one line, then either who accepted the current draft,
// or the acknowledgement with its statement and the two ways of accepting.
import { useId } from 'react';
import { formatLitresPrecise } from '../../lib/model/units.ts';
import { ATTESTATION_STATEMENT, type PaperTotal } from '../../lib/importDrafts/index.ts';

export interface AcceptStepProps {
  total: PaperTotal;
  flaggedRows: number;
  flaggedReadings: number;
  acceptedBy: string | null;
  enabledReason: string | null;
  statement: string;
  reviewer: string;
  acknowledged: boolean;
  attested: boolean;
  onAcknowledged(ticked: boolean): void;
  onAttested(ticked: boolean): void;
  onAccept(): void;
  onAcceptFlagged(): void;
  onGoToReconcile(): void;
  onGoToRows(): void;
  onDone(): void;
}

function summary(total: PaperTotal): string {
  if (total.status === 'unavailable') return 'The paper total has not been entered yet.';
  const p = formatLitresPrecise(total.paperLitres).replace(/ L$/, '');
  const c = formatLitresPrecise(total.rowLitres).replace(/ L$/, '');
  if (total.status === 'match') return `Paper ${p} L · captured ${c} L — reconciles.`;
  return `Paper ${p} L · captured ${c} L — difference ${formatLitresPrecise(total.differenceLitres)}.`;
}

export function AcceptStep(props: AcceptStepProps) {
  const ackId = useId();
  const attestId = useId();
  const n = props.flaggedRows;
  return (
    <section className="space-y-4" aria-label="Accept">
      <p className="text-sm">
        {summary(props.total)}
        {n > 0 ? ` ${n} ${n === 1 ? 'row is' : 'rows are'} flagged.` : ''}
      </p>
      {props.acceptedBy ? (
        <>
          <p className="text-sm">{`Accepted by ${props.acceptedBy}. The draft may proceed to the normal Validate → Post gate; nothing was posted.`}</p>
          <button type="button" className="btn-primary" onClick={props.onDone}>Done — back to the sheet</button>
        </>
      ) : (
        <>
          {props.enabledReason ? (
            <div className="flex flex-wrap items-center gap-2 text-sm">
              <p>{props.enabledReason}</p>
              <button type="button" className="btn-secondary" onClick={props.onGoToReconcile}>Go to Reconcile</button>
            </div>
          ) : null}
          <div className="flex items-start gap-2 text-sm">
            <input id={ackId} type="checkbox" checked={props.acknowledged} onChange={(e) => props.onAcknowledged(e.target.checked)} />
            <label htmlFor={ackId}>{props.statement}</label>
          </div>
          <div className="flex flex-wrap gap-2">
            <button
              type="button"
              className="btn-primary"
              disabled={Boolean(props.enabledReason) || !props.acknowledged || !props.reviewer.trim()}
              onClick={props.onAccept}
            >
              Accept the confident readings
            </button>
            <button type="button" className="btn-secondary" onClick={props.onGoToRows}>Review flagged rows / go line by line</button>
          </div>
          {props.flaggedReadings > 0 ? (
            <div className="card space-y-2 text-sm" role="group" aria-label="Flagged readings">
              <p className="font-semibold">Already checked them on the paper?</p>
              <p>
                {props.flaggedReadings === 1 ? 'One reading is flagged.' : `${props.flaggedReadings} readings are flagged.`} You can accept them together
                instead of one at a time. Cells the reader left blank are not included — those have no value to accept and still need typing.
              </p>
              <div className="flex items-start gap-2">
                <input id={attestId} type="checkbox" checked={props.attested} onChange={(e) => props.onAttested(e.target.checked)} />
                <label htmlFor={attestId}>{ATTESTATION_STATEMENT}</label>
              </div>
              <button type="button" className="btn-secondary" onClick={props.onAcceptFlagged}>
                {props.flaggedReadings === 1 ? 'Accept the flagged reading' : `Accept all ${props.flaggedReadings} flagged readings`}
              </button>
            </div>
          ) : null}
        </>
      )}
    </section>
  );
}
