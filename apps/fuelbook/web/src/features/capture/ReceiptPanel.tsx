// The post receipt: what was posted, whether the claim period in view covers it, the next
// step, and "Why this next step?" with the help of the topic.
import { forwardRef, useState } from 'react';
import { helpTopic } from '../../lib/workflow/helpTopics.ts';
import { WorkflowHelpDialog } from '../../components/WorkflowHelpDialog.tsx';
import { TopicHelpBody } from '../../components/WorkflowHelpBody.tsx';
import type { PostReceiptView, ReceiptTarget } from './postReceipt.ts';

export interface ReceiptPanelProps {
  view: PostReceiptView;
  onAction(target: ReceiptTarget): void;
}

export const ReceiptPanel = forwardRef<HTMLElement, ReceiptPanelProps>(function ReceiptPanel({ view, onAction }, ref) {
  const [help, setHelp] = useState(false);
  const topic = helpTopic(view.helpTopic);
  return (
    <section ref={ref} tabIndex={-1} className="card border-green-300 bg-green-50" aria-label="Success" data-coverage={view.coverageKind}>
      <p className="text-xs font-bold uppercase tracking-wide text-green-900">Success</p>
      <h3 className="text-lg font-semibold">{view.heading}</h3>
      <p className="mt-1">{view.successMessage}</p>
      <p className="mt-1 text-sm">{view.coverageMessage}</p>
      <div className="mt-3 flex flex-wrap gap-2">
        <button type="button" className="btn-primary" onClick={() => onAction(view.primaryAction.target)}>{view.primaryAction.label}</button>
        {view.secondaryActions.map((a) => (
          <button key={a.label} type="button" className="btn-secondary" onClick={() => onAction(a.target)}>{a.label}</button>
        ))}
        <button type="button" className="btn-secondary" onClick={() => setHelp(true)}>Why this next step?</button>
      </div>
      <WorkflowHelpDialog
        open={help}
        title={topic.title}
        onClose={() => setHelp(false)}
        body={
          <>
            <TopicHelpBody topic={topic} />
            <p className="mt-3 text-sm">{view.coverageMessage}</p>
          </>
        }
      />
    </section>
  );
});
