// The gate panel shown while deferred tax is held back: the offenders by class with a
// treatment choice per class and per asset, "no allowance" declarations, and the
// take-on deferral election.
import { useState } from 'react';
import { DEFERRED_TAX_BLOCKED_EXPLANATION, DEFERRED_TAX_BLOCKED_HEADING, type DeferredTaxGate as Gate } from '../engine/deferredTax.ts';
import { formatMoney } from '../model/money.ts';
import { useAssetActions } from '../store/AssetProvider.tsx';
import { TakeOnElectionPanel } from './TakeOnElectionPanel.tsx';
import {
  ASSET_NO_ALLOWANCE_REASON,
  ASSET_TREATMENT_REASON,
  classNoAllowanceReason,
  classTreatmentReason,
  NO_ALLOWANCE_CHANGE,
  resolutionGroups,
  treatmentChange,
  type ResolutionGroup,
  type TreatmentChoice,
} from '../reports/taxResolution.ts';

interface Props {
  gate: Gate;
  isFarmingEntity: boolean;
  /** Runs a store change and shows its failure on the page. */
  resolve: (change: () => Promise<void>) => Promise<void>;
}

function TreatmentSelect({ choices, value, onChange, label }: { choices: TreatmentChoice[]; value: string; onChange: (id: string) => void; label: string }) {
  return (
    <select className="adk-input w-auto" aria-label={label} value={value} onChange={(e) => onChange(e.target.value)}>
      <option value="">— choose a tax treatment —</option>
      {choices.map((c) => (
        <option key={c.id} value={c.id}>
          {c.label}
        </option>
      ))}
    </select>
  );
}

function ClassGroup({ group, resolve }: { group: ResolutionGroup; resolve: Props['resolve'] }) {
  const actions = useAssetActions();
  const [choiceId, setChoiceId] = useState('');
  const [editing, setEditing] = useState<string | null>(null);
  const [assetChoiceId, setAssetChoiceId] = useState('');
  const codes = group.offenders.map((o) => o.code);
  const n = codes.length;
  const choice = group.choices.find((c) => c.id === choiceId);
  const assetChoice = group.choices.find((c) => c.id === assetChoiceId);
  return (
    <section className="space-y-2 border-t pt-2" data-testid="gate-class" aria-label={group.assetClass}>
      <div className="flex flex-wrap items-center gap-2">
        <h4 className="font-extrabold">{group.assetClass}</h4>
        <TreatmentSelect label={`Tax treatment for ${group.assetClass}`} choices={group.choices} value={choiceId} onChange={setChoiceId} />
        <button
          type="button"
          className="adk-btn-primary"
          disabled={!choice}
          onClick={() => choice && void resolve(() => actions.updateAssetsBulk(codes, treatmentChange(choice), classTreatmentReason(group.assetClass)))}
        >
          Apply to all {n}
        </button>
        <button
          type="button"
          className="adk-btn"
          onClick={() => void resolve(() => actions.updateAssetsBulk(codes, NO_ALLOWANCE_CHANGE, classNoAllowanceReason(group.assetClass)))}
        >
          Declare no allowance for all {n}
        </button>
      </div>
      <table className="adk-table text-sm">
        <thead>
          <tr>
            <th>Asset Code</th>
            <th>Description</th>
            <th>Asset Class</th>
            <th className="text-right">Carrying Amount</th>
            <th>Reason</th>
            <th>
              <span className="sr-only">Actions</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {group.offenders.map((o) => (
            <tr key={o.code}>
              <td className="adk-mono">{o.code}</td>
              <td>{o.name}</td>
              <td>{o.assetClass}</td>
              <td className="adk-mono text-right">{formatMoney(o.carryingAmount)}</td>
              <td>{o.reason}</td>
              <td className="whitespace-nowrap">
                {editing === o.code ? (
                  <span className="flex items-center gap-1">
                    <TreatmentSelect label={`Tax treatment for ${o.code}`} choices={group.choices} value={assetChoiceId} onChange={setAssetChoiceId} />
                    <button
                      type="button"
                      className="adk-btn-primary"
                      disabled={!assetChoice}
                      onClick={() => assetChoice && void resolve(() => actions.updateAssetsBulk([o.code], treatmentChange(assetChoice), ASSET_TREATMENT_REASON))}
                    >
                      Set
                    </button>
                    <button type="button" className="adk-btn" onClick={() => setEditing(null)}>
                      Cancel
                    </button>
                  </span>
                ) : (
                  <span className="flex items-center gap-1">
                    <button
                      type="button"
                      className="adk-btn"
                      onClick={() => {
                        setEditing(o.code);
                        setAssetChoiceId('');
                      }}
                    >
                      Set treatment…
                    </button>
                    <button
                      type="button"
                      className="adk-btn"
                      onClick={() => void resolve(() => actions.updateAssetsBulk([o.code], NO_ALLOWANCE_CHANGE, ASSET_NO_ALLOWANCE_REASON))}
                    >
                      No allowance
                    </button>
                  </span>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

export function DeferredTaxGate({ gate, isFarmingEntity, resolve }: Props) {
  const [electing, setElecting] = useState(false);
  const n = gate.offenders.length;
  return (
    <div className="adk-card space-y-3" data-testid="deferred-gate">
      <h3 className="font-extrabold">
        {DEFERRED_TAX_BLOCKED_HEADING} — {n} {n === 1 ? 'asset' : 'assets'} to resolve
      </h3>
      <p className="text-sm">{DEFERRED_TAX_BLOCKED_EXPLANATION}</p>
      <button type="button" className="adk-btn" onClick={() => setElecting(true)}>
        Exclude take-on assets by election…
      </button>
      {electing && <TakeOnElectionPanel resolve={resolve} onClose={() => setElecting(false)} />}
      {resolutionGroups(gate.offenders, isFarmingEntity).map((group) => (
        <ClassGroup key={group.assetClass} group={group} resolve={resolve} />
      ))}
    </div>
  );
}
