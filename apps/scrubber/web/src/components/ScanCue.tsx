// A decorative cue in the header: the word "Sanitize" with a line sweeping over it,
// shown for 10 seconds, hidden for 5 minutes, and so on. The line sweeps only while the
// window is visible and has the keyboard, and never under reduced motion.
import { useEffect, useState } from 'react';
import { useWindowActive } from '@tolvar/web/decorationRun.ts';

const SHOWN_MS = 10_000;
const HIDDEN_MS = 5 * 60_000;

export function ScanCue() {
  const [shown, setShown] = useState(true);
  const active = useWindowActive();
  useEffect(() => {
    const timer = setTimeout(() => setShown((now) => !now), shown ? SHOWN_MS : HIDDEN_MS);
    return () => clearTimeout(timer);
  }, [shown]);
  if (!shown) return null;
  return (
    <span className="sc-cue" aria-hidden="true">
      <em>Sanitize</em>
      <span className={active ? 'sc-cue__sweep is-moving' : 'sc-cue__sweep'} />
    </span>
  );
}
