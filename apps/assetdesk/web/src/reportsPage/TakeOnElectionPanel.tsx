// The take-on tax deferral election: what it does, which unconfirmed take-on assets it
// covers and which it leaves alone, recorded with today's date after a confirmation.
import { useMemo, useState } from 'react';
import { todayText } from '@tolvar/web/dateInputRules';
import { takeOnElectionSummary, takeOnElectionTagline, TAKE_ON_ELECTION_CONSEQUENCES } from '../model/register.ts';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';

const NAMED_LIMIT = 8;
let timesShown = 0;

export function TakeOnElectionPanel({ resolve, onClose }: { resolve: (change: () => Promise<void>) => Promise<void>; onClose: () => void }) {
  const { register } = useAssetState();
  const actions = useAssetActions();
  const [confirmed, setConfirmed] = useState(false);
  const [recording, setRecording] = useState(false);
  const headline = useMemo(() => takeOnElectionTagline(timesShown++), []);
  const summary = takeOnElectionSummary(register?.assets ?? []);
  const named = summary.notCovered.slice(0, NAMED_LIMIT);
  const record = async () => {
    setRecording(true);
    await resolve(() => actions.electTakeOnTaxDeferral(todayText()));
    setRecording(false);
    onClose();
  };
  return (
    <section
      className="adk-card space-y-2 border"
      role="region"
      aria-label="Take-on tax deferral"
      data-testid="take-on-election"
      onKeyDown={(e) => {
        if (e.key === 'Escape') onClose();
      }}
    >
      <h4 className="font-extrabold">Take-on tax deferral</h4>
      <p className="font-semibold">{headline}</p>
      <ul className="list-disc space-y-1 pl-5 text-sm">
        {TAKE_ON_ELECTION_CONSEQUENCES.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      <p className="text-sm" data-testid="election-coverage">
        {summary.coveredCount === 0
          ? 'Nothing to cover. No take-on asset is currently waiting on a tax position, so this election would exclude nothing.'
          : `This election covers ${summary.coveredCount} take-on ${summary.coveredCount === 1 ? 'asset' : 'assets'}.`}
      </p>
      {summary.notCoveredCount > 0 && (
        <div className="text-sm">
          <p>
            Not covered:{' '}
            {named.map((a) => `${a.code} ${a.name}`).join(', ')}
            {summary.notCoveredCount > named.length ? ` and ${summary.notCoveredCount - named.length} more` : ''}
          </p>
          <p>Their tax position is knowable, so this election deliberately leaves them alone. They will continue to hold deferred tax back until resolved.</p>
        </div>
      )}
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={confirmed} onChange={(e) => setConfirmed(e.target.checked)} />
        I have read the consequences above and I am recording this election for this register.
      </label>
      <div className="flex gap-2">
        <button type="button" className="adk-btn-primary" disabled={!confirmed || summary.coveredCount === 0 || recording} onClick={() => void record()}>
          {recording ? 'Recording…' : 'Record this election'}
        </button>
        <button type="button" className="adk-btn" onClick={onClose}>
          Cancel
        </button>
      </div>
      <p className="text-xs">
        This election is recorded with today’s date and shown wherever tax output appears. Any excluded asset can be brought back individually at any time by supplying its tax data.
      </p>
    </section>
  );
}
