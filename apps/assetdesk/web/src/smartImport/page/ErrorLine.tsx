// The page's one error line: upload, preflight, scan and save failures, as sentences.
// A new sentence is scrolled into view: after a download it would otherwise sit below
// the fold, and the user would see no answer to the press.
import { useEffect, useRef } from 'react';

/** A ref for a line that is scrolled into view each time its text arrives. */
function useShownOnArrival(text: string | null) {
  const line = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (text) line.current?.scrollIntoView?.({ block: 'nearest' });
  }, [text]);
  return line;
}

export function ErrorLine({ error }: { error: string | null }) {
  const line = useShownOnArrival(error);
  if (!error) return null;
  return (
    <p ref={line} className="adk-alert" role="alert" data-testid="smart-import-error">
      {error}
    </p>
  );
}

/** The notice of a saved clean template, scrolled into view when it appears. */
export function SavedNotice({ path }: { path: string | null }) {
  const notice = useShownOnArrival(path);
  if (!path) return null;
  return (
    <p ref={notice} className="text-sm" role="status" data-testid="smart-import-saved">
      Clean import template saved to {path}.
    </p>
  );
}
