// The class decisions of the review: register labels that need a class, sheet tabs
// whose name gives none, the tabs Tolvar recognised, and the custom classes the
// decisions will create.
import { useState } from 'react';
import { isActiveAsset, sheetClassDecisionText, sourceClassLabels, type SheetClassDecision, type SourceClassDecision } from '../classDecisions.ts';
import { classOptionsForTab } from '../classOptions.ts';
import { customClasses } from '../customClasses.ts';
import { rowClass } from '../reviewStatus.ts';
import type { ReviewAction } from './decisionActions.ts';
import { plural } from './plural.ts';
import type { ReviewState } from './reviewState.ts';

interface Props {
  state: ReviewState;
  classOptions: readonly string[];
  onAction(action: ReviewAction): void;
}

function SourceLabels({ state, classOptions, onAction }: Props) {
  const [targets, setTargets] = useState<Record<string, string>>({});
  const groups = sourceClassLabels(state.rows);
  if (groups.length === 0) return null;
  return (
    <section className="adk-card space-y-2" aria-label="Source classes need a decision">
      <h3 className="font-bold">Source classes need a decision</h3>
      {groups.map((group) => {
        const key = `${group.sheetName}\u0000${group.sourceLabel}`;
        const decide = (decision: SourceClassDecision) => onAction({ kind: 'source_class_decision', decision });
        return (
          <div key={key} className="flex flex-wrap items-center gap-2 text-sm">
            <span className="font-semibold">{group.sourceLabel}</span>
            <span className="adk-muted">{group.sheetName} · {plural(group.rowIds.length, 'row')}</span>
            <select className="adk-input w-auto min-w-[12rem]" aria-label={`Class for ${group.sourceLabel} on ${group.sheetName}`} value={targets[key] ?? ''}
              onChange={(event) => setTargets({ ...targets, [key]: event.target.value })}>
              <option value="">Choose a class</option>
              {classOptions.map((option) => <option key={option} value={option}>{option}</option>)}
            </select>
            <button type="button" className="adk-btn-primary" disabled={!targets[key]}
              onClick={() => decide({ sheetName: group.sheetName, sourceLabel: group.sourceLabel, action: 'map_to_existing', targetClass: targets[key] })}>
              Map to class
            </button>
            <button type="button" className="adk-btn" onClick={() => decide({ sheetName: group.sheetName, sourceLabel: group.sourceLabel, action: 'create_custom' })}>
              Create custom class "{group.sourceLabel}"
            </button>
            <button type="button" className="adk-btn" onClick={() => decide({ sheetName: group.sheetName, sourceLabel: group.sourceLabel, action: 'exclude_rows' })}>
              Exclude rows
            </button>
          </div>
        );
      })}
    </section>
  );
}

function UnknownTabs({ state, onAction }: Props) {
  const [names, setNames] = useState<Record<string, string>>({});
  // A pending tab whose rows all have a class by now needs no decision.
  const unclassified = new Set(state.rows.filter((row) => isActiveAsset(row) && rowClass(row) === null).map((row) => row.sourceSheet));
  const pending = state.decisions.sheetClassDecisions.filter((decision) => decision.action === 'pending' && unclassified.has(decision.sheetName));
  if (pending.length === 0) return null;
  const decide = (decision: SheetClassDecision) => onAction({ kind: 'sheet_class_decision', decision });
  return (
    <section className="adk-card space-y-3" aria-label="Unknown sheet tabs need a class decision">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="font-bold">Unknown sheet tabs need a class decision</h3>
        <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'keep_register_names' })}>
          Keep ALL the register's own names
        </button>
      </div>
      {pending.map((decision) => {
        const name = names[decision.sheetName] ?? decision.suggestedName;
        return (
          <div key={decision.sheetName} className="space-y-1 text-sm">
            <p className="font-semibold">{decision.sheetName}</p>
            <div className="flex flex-wrap items-center gap-2">
              {classOptionsForTab(decision.sheetName, state.rows).map((option) => (
                <button key={option.assetClass} type="button" className={option.primary ? 'adk-btn-primary' : 'adk-btn'}
                  onClick={() => decide({ sheetName: decision.sheetName, action: 'map_to_existing', targetClass: option.assetClass, suggestedName: decision.suggestedName })}>
                  {option.label}
                </button>
              ))}
              <input className="adk-input w-auto" aria-label={`Custom class name for ${decision.sheetName}`} value={name}
                onChange={(event) => setNames({ ...names, [decision.sheetName]: event.target.value })} />
              <button type="button" className="adk-btn" disabled={name.trim() === ''}
                onClick={() => decide({ sheetName: decision.sheetName, action: 'create_custom', customClassName: name.trim(), suggestedName: decision.suggestedName })}>
                Create custom class
              </button>
              <button type="button" className="adk-btn" onClick={() => decide({ sheetName: decision.sheetName, action: 'exclude_sheet', suggestedName: decision.suggestedName })}>
                Exclude sheet
              </button>
            </div>
          </div>
        );
      })}
    </section>
  );
}

export function ClassDecisions(props: Props) {
  const recognised = props.state.decisions.sheetClassDecisions.filter((decision) => decision.action !== 'pending');
  return (
    <>
      <SourceLabels {...props} />
      <UnknownTabs {...props} />
      {recognised.length > 0 && (
        <details className="adk-card">
          <summary className="cursor-pointer font-bold">Recognised sheet tabs ({recognised.length})</summary>
          <ul className="mt-2 list-disc pl-5 text-sm">
            {recognised.map((decision) => <li key={decision.sheetName}>{decision.sheetName}: {sheetClassDecisionText(decision)}</li>)}
          </ul>
        </details>
      )}
    </>
  );
}

export function CustomClasses({ state }: { state: ReviewState }) {
  const classes = customClasses(state.rows, state.decisions.sheetClassDecisions, state.decisions.sourceClassDecisions);
  if (classes.length === 0) return null;
  return (
    <section className="adk-card space-y-2" aria-label="Custom classes to be created">
      <h3 className="font-bold">Custom classes to be created</h3>
      {classes.map((custom) => (
        <div key={custom.name} className="text-sm">
          <p className="font-semibold">{custom.name} · {plural(custom.assetCount, 'asset')}</p>
          <p className="adk-muted">{custom.sourceLabels.join(', ')} — {custom.examples.join(', ')}</p>
          <p>{custom.note}</p>
        </div>
      ))}
    </section>
  );
}
