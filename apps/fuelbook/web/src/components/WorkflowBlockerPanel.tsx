// The uniform panel of a blocked controlled action: what blocks it, one direct action
// that leads to where the reason can be cleared, and "Why?" for the help dialog.
import { useState } from 'react';
import type { BlockerTarget, WorkflowBlocker } from '../lib/workflow/blocker.ts';
import { helpTopic, type HelpTopicId } from '../lib/workflow/helpTopics.ts';
import { ActionButton } from './ActionButton.tsx';
import { BlockerHelpBody, TopicHelpBody } from './WorkflowHelpBody.tsx';
import { WorkflowHelpDialog } from './WorkflowHelpDialog.tsx';

export interface WorkflowBlockerPanelProps {
  blocker: WorkflowBlocker | null | undefined;
  onAction?: (target: BlockerTarget) => void;
  compact?: boolean;
  id?: string;
  guideTarget?: string;
  actionGuideTarget?: string;
}

export function WorkflowBlockerPanel({ blocker, onAction, compact = false, id, guideTarget, actionGuideTarget }: WorkflowBlockerPanelProps) {
  const [helpOpen, setHelpOpen] = useState(false);
  if (!blocker) return null;
  const topic = helpTopic(blocker.helpTopic);
  const error = blocker.severity === 'error';
  return (
    <section
      id={id}
      role={error ? 'alert' : 'status'}
      data-guide-target={guideTarget}
      data-blocker-id={blocker.id}
      className={[
        'flex flex-col gap-3 border border-solid sm:flex-row sm:items-start sm:justify-between',
        error ? 'border-red-300 bg-red-50 text-red-950' : 'border-amber-300 bg-amber-50 text-amber-950',
        compact ? 'p-3 text-sm' : 'p-4',
      ].join(' ')}
    >
      <div className="min-w-0">
        <p className="font-bold">{blocker.title}</p>
        <p className={compact ? 'mt-0.5' : 'mt-1'}>{blocker.summary}</p>
        {blocker.detail.length > 0 ? (
          <ul className={`list-disc pl-5 text-sm ${compact ? 'mt-1' : 'mt-2'}`}>
            {blocker.detail.map((text, index) => (
              <li key={index}>{text}</li>
            ))}
          </ul>
        ) : null}
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <ActionButton
          size={compact ? 'sm' : 'md'}
          disabled={!onAction}
          data-guide-target={actionGuideTarget}
          onClick={() => onAction?.(blocker.primaryAction.target)}
        >
          {blocker.primaryAction.label}
        </ActionButton>
        <button type="button" className="btn-secondary" onClick={() => setHelpOpen(true)}>
          Why?
        </button>
      </div>
      <WorkflowHelpDialog
        open={helpOpen}
        title={topic.title}
        onClose={() => setHelpOpen(false)}
        body={<BlockerHelpBody blocker={blocker} topic={topic} />}
      />
    </section>
  );
}

export function WorkflowHelpButton({ topicId, label = 'Why?', className = 'btn-secondary' }: { topicId: HelpTopicId; label?: string; className?: string }) {
  const [open, setOpen] = useState(false);
  const topic = helpTopic(topicId);
  return (
    <>
      <button type="button" className={className} onClick={() => setOpen(true)}>
        {label}
      </button>
      <WorkflowHelpDialog open={open} title={topic.title} onClose={() => setOpen(false)} body={<TopicHelpBody topic={topic} />} />
    </>
  );
}
