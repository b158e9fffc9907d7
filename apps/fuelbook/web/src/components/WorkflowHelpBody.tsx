// The bodies of the workflow help dialog: one that explains a blocker under its topic,
// and one that explains a topic alone.
import type { ReactNode } from 'react';
import type { WorkflowBlocker } from '../lib/workflow/blocker.ts';
import type { HelpTopic } from '../lib/workflow/helpTopics.ts';

function Section({ heading, children, className = '' }: { heading: string; children: ReactNode; className?: string }) {
  return (
    <section className={className}>
      <h3 className="mb-1 font-semibold text-ink">{heading}</h3>
      {children}
    </section>
  );
}

const Bullets = ({ items }: { items: readonly string[] }) => (
  <ul className="list-disc space-y-1 pl-5">
    {items.map((item, index) => (
      <li key={index}>{item}</li>
    ))}
  </ul>
);

function ProgressAndSteps({ topic }: { topic: HelpTopic }) {
  return (
    <>
      <div className="grid gap-4 sm:grid-cols-2">
        <Section heading="Already complete">
          <Bullets items={topic.completed} />
        </Section>
        <Section heading="Still required">
          <Bullets items={topic.remaining} />
        </Section>
      </div>
      <Section heading="What to do">
        <ol className="list-decimal space-y-1 pl-5">
          {topic.steps.map((step, index) => (
            <li key={index}>{step}</li>
          ))}
        </ol>
      </Section>
    </>
  );
}

const riskBox = 'border border-solid border-amber-300 bg-amber-50 p-3 text-amber-900';

export function BlockerHelpBody({ blocker, topic }: { blocker: WorkflowBlocker; topic: HelpTopic }) {
  return (
    <>
      <Section heading="Why this is blocked">
        <p>{topic.why}</p>
        <p className="mt-2 border-0 border-l-4 border-solid border-red-700 pl-3 font-medium">{blocker.summary}</p>
        {blocker.detail.length > 0 ? (
          <div className="mt-2">
            <Bullets items={blocker.detail} />
          </div>
        ) : null}
      </Section>
      <ProgressAndSteps topic={topic} />
      <Section heading="Why the control matters" className={riskBox}>
        <p>{topic.dataRisk}</p>
      </Section>
    </>
  );
}

export function TopicHelpBody({ topic }: { topic: HelpTopic }) {
  return (
    <>
      <Section heading="Why this matters">
        <p>{topic.why}</p>
      </Section>
      <ProgressAndSteps topic={topic} />
      <Section heading="Data and control safety" className={riskBox}>
        <p>{topic.dataRisk}</p>
      </Section>
    </>
  );
}
