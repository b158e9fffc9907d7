// The terms of use, accepted once per terms version before anything else shows.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { PROGRAM_VERSION } from '../lib/pages.ts';

const SECTIONS: readonly [string, string][] = [
  [
    '1. NATURE OF THE SOFTWARE',
    'Assetdesk is a working aid for accounting and finance professionals who keep fixed-asset records. It is not a substitute for professional accounting, tax or legal advice.',
  ],
  [
    '2. NO LIABILITY',
    'No liability is accepted for reliance on any computation, report or other output of this software. Every output remains subject to review by a qualified, registered professional before it is used.',
  ],
  [
    '3. DATA RESPONSIBILITY',
    'You are responsible for your own backups. Register files are kept on this device only; back them up regularly and keep a copy off-site.',
  ],
  [
    '4. CONTINUITY OF SERVICE',
    'The software is provided as is and as available. Its development, support or distribution may stop at any time without notice.',
  ],
  [
    '5. UPDATES TO THESE TERMS',
    'Material changes to these terms carry a new version number. Continued use of the software after updated terms are presented to you is acceptance of them.',
  ],
  ['6. GOVERNING LAW', 'These terms are governed by the laws of the Republic of South Africa.'],
  [
    '7. DEPRECIATION CONVENTION',
    'Accounting depreciation is straight-line. Under the register’s Monthly interval the first month is apportioned by the fraction of the month from the purchase day, and each later month counts as a whole month; under the Daily interval depreciation accrues per calendar day. Tax allowances use a strict full-month convention in accordance with SARS guidelines. Disclose the convention you apply in the accounting-policies note of the financial statements.',
  ],
  ['8. TAX TREATMENT', 'Tax deductions and allowances follow the Income Tax Act of South Africa.'],
];

// `notice`: what the user must know first, such as a settings file that was damaged.
export function TermsScreen({ onAccept, notice = null }: { onAccept(): Promise<void>; notice?: string | null }) {
  const [ticked, setTicked] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const accept = async () => {
    setSaving(true);
    setError(null);
    try {
      await onAccept();
    } catch (failure) {
      setError(errorText(failure));
      setSaving(false);
    }
  };
  return (
    <div className="adk-app-background flex h-screen flex-col items-center p-6">
      <div className="adk-card flex max-h-full w-full max-w-3xl flex-col p-0">
        <header className="border-b border-[var(--adk-line)] px-6 py-4">
          <h1 className="text-xl font-extrabold tracking-wide">ASSETDESK — TERMS OF USE</h1>
          <p className="adk-muted text-sm">Build {PROGRAM_VERSION} · Please read and accept the terms below before using this software.</p>
        </header>
        {notice && (
          <p className="adk-error mx-6 mt-4" role="alert" data-testid="config-notice">
            {notice}
          </p>
        )}
        <div className="min-h-0 flex-1 space-y-4 overflow-y-auto px-6 py-4 text-sm leading-relaxed" tabIndex={0} aria-label="Terms of use">
          {SECTIONS.map(([heading, text]) => (
            <section key={heading}>
              <h2 className="font-bold">{heading}</h2>
              <p>{text}</p>
            </section>
          ))}
        </div>
        <footer className="space-y-3 border-t border-[var(--adk-line)] px-6 py-4">
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" className="mt-1" checked={ticked} disabled={saving} onChange={(e) => setTicked(e.target.checked)} />
            <span>I confirm that I have read, understood, and agree to be bound by these Terms of Use.</span>
          </label>
          {error && (
            <p className="adk-error" role="alert">
              {error}
            </p>
          )}
          <button type="button" className="adk-btn-primary" disabled={!ticked || saving} onClick={() => void accept()}>
            {saving ? 'Saving…' : 'Accept & Continue'}
          </button>
        </footer>
      </div>
    </div>
  );
}
