// The first-run disclaimer: Continue only once the box is ticked.
import { useState } from 'react';
import { TrayButton } from '../../components/TrayButton.tsx';

export function DisclaimerPanel({ onAccepted }: { onAccepted: () => void }) {
  const [ticked, setTicked] = useState(false);
  return (
    <section className="tax-panel" data-guide-target="tax-disclaimer" aria-labelledby="tax-disclaimer-heading">
      <h1 id="tax-disclaimer-heading" className="tax-heading">
        Before we dig in
      </h1>
      <p className="tax-subline">
        This tool helps structure tax work, surface errors, and simplify disclosures. It does not replace professional judgement, review, or
        signed-off taxation advice.
      </p>
      <p className="tax-boxed">
        Use this app as a working aid for current tax and deferred tax calculations. Check the underlying records, confirm the tax treatment,
        and sign off the final numbers before they are used anywhere official.
      </p>
      <label className="tax-check">
        <input type="checkbox" checked={ticked} onChange={(event) => setTicked(event.target.checked)} />
        <span>I understand that this is a calculation aid and I will review the final output before relying on it.</span>
      </label>
      <TrayButton disabled={!ticked} onClick={onAccepted}>
        Continue
      </TrayButton>
      <p className="tax-note">Once per computer: after this, you go straight to your entities.</p>
    </section>
  );
}
