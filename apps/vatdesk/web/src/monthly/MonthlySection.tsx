import type { ReactNode } from 'react';

export function MonthlySection({ letter, title, description, children }: { letter: string; title: string; description: string; children: ReactNode }) {
  return (
    <section className="vat-section" aria-labelledby={`monthly-section-${letter}`}>
      <p className="vat-eyebrow">Section {letter}</p>
      <h3 id={`monthly-section-${letter}`}>{title}</h3>
      <p className="vat-muted">{description}</p>
      {children}
    </section>
  );
}
