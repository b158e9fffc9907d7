// The management fuel observation of a machine: "marked empty" or a manual estimate,
// append-only and apart from the ledger and the claim.
import { useState } from 'react';
import type { AssetFuelObservation, Machine } from '../../lib/model/document.ts';
import { newId } from '../../lib/model/units.ts';
import { observationFromDraft, validateFuelObservation, type ObservationDraft } from './assetRegister.ts';
import { FormMessages } from './registerPage.tsx';
import { shortLitres } from './RegisterDisplay.tsx';

function localMinute(): string {
  const d = new Date();
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())}T${p(d.getHours())}:${p(d.getMinutes())}`;
}

const KIND_LABEL: Record<string, string> = { marked_empty: 'Marked empty', manual_estimate: 'Manual estimate' };

export function FuelObservationPanel({ asset, observations, latest, issuedSinceMl, defaultInitials, onAppend }: {
  asset: Machine;
  observations: readonly AssetFuelObservation[];
  latest: AssetFuelObservation | null;
  issuedSinceMl: number;
  defaultInitials: string;
  onAppend: (observation: AssetFuelObservation) => void;
}) {
  const [draft, setDraft] = useState<ObservationDraft>({ kind: 'marked_empty', observedAt: localMinute(), recordedBy: defaultInitials, litresText: '', note: '' });
  const [messages, setMessages] = useState<string[]>([]);
  const set = (change: Partial<ObservationDraft>) => setDraft((d) => ({ ...d, ...change }));
  const estimate = draft.kind === 'manual_estimate';
  const history = observations.filter((o) => o.assetId === asset.id).slice()
    .sort((a, b) => (a.observedAt < b.observedAt ? 1 : a.observedAt > b.observedAt ? -1 : a.id < b.id ? 1 : -1));
  const submit = () => {
    const observation = observationFromDraft(asset.id, draft, newId('asset-fuel-observation'));
    const found = validateFuelObservation(observation, asset);
    setMessages(found);
    if (found.length > 0) return;
    onAppend(observation);
    setDraft((d) => ({ ...d, note: '', litresText: '', observedAt: localMinute() }));
  };
  return (
    <section className="space-y-3 border border-line bg-surface p-4">
      <h3 className="font-semibold text-ink">Management fuel observation</h3>
      <p className="border border-amber-300 bg-amber-50 p-2 text-sm text-amber-900">
        Management only. Asset consumption is not tracked, so this is not a current fuel balance and does not affect the claim.
      </p>
      {latest ? (
        <dl className="grid grid-cols-2 gap-1 text-sm">
          <dt className="text-muted">Latest observation</dt><dd>{latest.kind === 'marked_empty' ? 'Marked empty' : shortLitres(latest.estimatedLitresMl)}</dd>
          <dt className="text-muted">Recorded</dt><dd>{latest.observedAt} · {latest.recordedBy}</dd>
          <dt className="text-muted">Note</dt><dd>{latest.note || 'No note'}</dd>
          <dt className="text-muted">Issued after observation</dt><dd>{shortLitres(issuedSinceMl)} <span className="text-xs text-muted">Later calendar dates only; issue movements have no time of day.</span></dd>
        </dl>
      ) : <p className="text-sm text-muted">No management observations have been recorded.</p>}
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor="observation-kind">Observation</label>
          <select id="observation-kind" className="input" value={draft.kind} onChange={(e) => set({ kind: e.target.value as ObservationDraft['kind'] })}>
            <option value="marked_empty">Mark asset empty</option>
            <option value="manual_estimate">Record manual estimate</option>
          </select>
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="observation-at">Date and time</label>
          <input id="observation-at" className="input" type="datetime-local" value={draft.observedAt} onChange={(e) => set({ observedAt: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="observation-initials">Reviewer initials</label>
          <input id="observation-initials" className="input uppercase" value={draft.recordedBy} onChange={(e) => set({ recordedBy: e.target.value.toUpperCase() })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="observation-litres">Estimated litres</label>
          <input id="observation-litres" className="input" type="number" min={0} step={0.001} disabled={!estimate} value={estimate ? draft.litresText : '0'}
            onChange={(e) => set({ litresText: e.target.value })} />
        </div>
        <div className="space-y-1 md:col-span-2">
          <label className="label" htmlFor="observation-note">Note {estimate ? '(required)' : ''}</label>
          <input id="observation-note" className="input" value={draft.note} onChange={(e) => set({ note: e.target.value })} />
        </div>
      </div>
      <FormMessages messages={messages} />
      <button type="button" className="btn-primary" onClick={submit}>{estimate ? 'Record manual estimate' : 'Mark asset empty'}</button>
      <table className="w-full text-sm">
        <caption className="text-left font-semibold text-ink">Append-only observation history</caption>
        <thead><tr>{['Observed', 'Kind', 'Estimate', 'Recorded by', 'Note'].map((h) => <th key={h} className="th">{h}</th>)}</tr></thead>
        <tbody>
          {history.length === 0 ? (
            <tr><td className="td" colSpan={5}>No observations. Nothing has been fabricated from issue movements.</td></tr>
          ) : history.map((o) => (
            <tr key={o.id}>
              <td className="td">{o.observedAt}</td><td className="td">{KIND_LABEL[o.kind] ?? o.kind}</td><td className="td">{shortLitres(o.estimatedLitresMl)}</td>
              <td className="td">{o.recordedBy}</td><td className="td">{o.note || '—'}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
