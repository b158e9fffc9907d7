// The record a controlled action shows when earlier work is missing: one reason, up to
// three further ones, one direct action and the help topic that explains the control.
// Built fresh from the screen's state on every render; never stored.
import type { HelpTopicId } from './helpTopics.ts';

export type BlockerSeverity = 'error' | 'warning';

export type BlockerTarget =
  | { kind: 'navigate'; page: string; options?: Record<string, unknown> }
  | { kind: 'focus'; target: string; rowId?: string; issueCode?: string }
  | { kind: 'select-period' };

export interface BlockerAction {
  label: string;
  target: BlockerTarget;
}

export interface WorkflowBlocker {
  id: string;
  severity: BlockerSeverity;
  title: string;
  summary: string;
  detail: string[];
  primaryAction: BlockerAction;
  helpTopic: HelpTopicId;
}

export const MAX_BLOCKER_DETAIL = 3;

export const navigateTo = (page: string): BlockerTarget => ({ kind: 'navigate', page });
export const focusOn = (target: string): BlockerTarget => ({ kind: 'focus', target });

// `n` followed by `noun`, with "s" when n is not 1.
export const counted = (n: number, noun: string): string => `${n} ${noun}${n === 1 ? '' : 's'}`;
// "need" agreeing with a count: "needs" for one, "need" otherwise.
export const needFor = (n: number): string => (n === 1 ? 'needs' : 'need');
