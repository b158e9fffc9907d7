// The frame of the disclaimer, startup and setup pages: the mark, the title, the
// caption and the ready indicator, over one narrow centred column.
import type { ReactNode } from 'react';
import { LoadingIndicator } from '@tolvar/web/LoadingIndicator.tsx';
import { BrandMark } from '../../components/BrandMark.tsx';

export function WelcomeLayout({ children }: { children: ReactNode }) {
  return (
    <div className="tax-welcome">
      <header className="tax-welcome-header">
        <BrandMark />
        <div>
          <p className="tax-welcome-title">Tolvar Taxdesk</p>
          <p className="tax-eyebrow">CORPORATE TAX WORKPAPER</p>
        </div>
        <LoadingIndicator size={11} speed={1.1} label="Taxdesk ready" className="tax-ready" />
      </header>
      <main className="tax-welcome-column">{children}</main>
    </div>
  );
}
