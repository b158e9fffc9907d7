// The review dialog of the item the user opened: the pair review for possible
// disposals, the general issue review for every other item.
import type { IssueGroup } from '../issueGroup.ts';
import { keptOutNotice, keptOutText, type ReviewAction } from './decisionActions.ts';
import { fixOutcome, itemRef } from './fixActions.ts';
import { IssueReview } from './IssueReview.tsx';
import { PairReview } from './PairReview.tsx';
import { ReviewDialog } from './ReviewDialog.tsx';
import type { ReviewState } from './reviewState.ts';

export interface IssueDialogProps {
  state: ReviewState;
  items: readonly IssueGroup[];
  classOptions: readonly string[];
  onAction(action: ReviewAction): void;
}

export const ISSUE_REVIEW_LABEL = 'Smart Import issue review';

/** "Keep as disposal review": the item's own keep fix, else the plain acceptance of the item. */
function keepPairsAction(item: IssueGroup, state: ReviewState, items: readonly IssueGroup[]): ReviewAction {
  const keep = item.suggestedFixes.find((fix) => fix.action === 'accept_warning');
  const outcome = keep ? fixOutcome(item, keep, state.rows, items) : null;
  return outcome?.kind === 'action'
    ? outcome.action
    : { kind: 'acknowledge', item: itemRef(item), decision: keptOutText(item.title), notice: keptOutNotice(item.title) };
}

export function IssueDialog({ state, items, classOptions, onAction }: IssueDialogProps) {
  const { openIssueId } = state.view;
  const item = openIssueId === null ? undefined : items.find((candidate) => candidate.id === openIssueId);
  if (!item) return null;
  const close = () => onAction({ kind: 'open_issue', issueId: null });
  return (
    <ReviewDialog label={ISSUE_REVIEW_LABEL} onClose={close}>
      {item.issueType === 'possible_disposals'
        ? <PairReview state={state} title={item.title} onAction={onAction} onKeep={() => onAction(keepPairsAction(item, state, items))} />
        : <IssueReview key={item.id} item={item} state={state} items={items} classOptions={classOptions} onAction={onAction} />}
    </ReviewDialog>
  );
}
