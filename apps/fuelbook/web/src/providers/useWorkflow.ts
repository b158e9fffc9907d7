// The claim workflow of the open company's selected period (next action, stages,
// attention, recent activity and the claim summary), computed once per document value
// and shared by every screen that shows it. Screens read it for a deferred document value,
// so typing into a field never waits for the claim to be computed again.
import { useDeferredValue } from 'react';
import { computeNextAction, type NextActionState } from '../lib/claim/nextAction.ts';
import type { DieselDocument } from '../lib/model/document.ts';
import { useDocument } from './DocumentProvider.tsx';

const workflows = new WeakMap<DieselDocument, NextActionState>();

export function workflowOf(doc: DieselDocument): NextActionState {
  let workflow = workflows.get(doc);
  if (!workflow) {
    workflow = computeNextAction(doc);
    workflows.set(doc, workflow);
  }
  return workflow;
}

export function useWorkflow(): NextActionState {
  return workflowOf(useDeferredValue(useDocument().doc));
}
