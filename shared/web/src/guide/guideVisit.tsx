// A program's visit to its Guide Centre: the guide opened over the pages from where the
// user stands, its script loaded on first use, parked as a bar while a live page is shown,
// and closed back to the place it was opened from with the focus given back. The program
// keeps what a place is (its `Origin`) and restores it; this keeps the visit and the focus.
import { Suspense, useCallback, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import type { GuideProgress } from './guideContent.ts';

export interface GuideVisit<Origin, Progress extends GuideProgress = GuideProgress> {
  status: 'open' | 'parked';
  /** Where the guide was first opened; closing returns there. */
  origin: Origin;
  progress: Progress;
}

export interface GuideVisitControls<Origin, Progress extends GuideProgress = GuideProgress> {
  visit: GuideVisit<Origin, Progress> | null;
  /** Remembers the focused control and opens the guide with the visit `next` makes of the current one. */
  open(next: (current: GuideVisit<Origin, Progress> | null) => GuideVisit<Origin, Progress>): void;
  setProgress(progress: Progress): void;
  /** Keeps the visit as a bar above the pages (a slide's live page is being looked at). */
  park(): void;
  /** Opens a parked visit again at its progress. */
  resume(): void;
  /** Ends the visit and answers its origin (null without a visit); once the pages are shown
   * again the focus goes back to the control that opened the guide, or to `fallbackFocus`. */
  close(): Origin | null;
}

/** `fallbackFocus`: a selector of the control that takes the focus when the opener is gone. */
export function useGuideVisit<Origin, Progress extends GuideProgress = GuideProgress>(fallbackFocus: string): GuideVisitControls<Origin, Progress> {
  const [visit, setVisit] = useState<GuideVisit<Origin, Progress> | null>(null);
  const visitRef = useRef(visit);
  visitRef.current = visit;
  const opener = useRef<Element | null>(null);
  const [closes, setCloses] = useState(0);

  const open = useCallback((next: (current: GuideVisit<Origin, Progress> | null) => GuideVisit<Origin, Progress>) => {
    opener.current = document.activeElement;
    setVisit((current) => next(current));
  }, []);
  const setProgress = useCallback((progress: Progress) => setVisit((v) => (v ? { ...v, progress } : v)), []);
  const park = useCallback(() => setVisit((v) => (v ? { ...v, status: 'parked' } : v)), []);
  const resume = useCallback(() => setVisit((v) => (v ? { ...v, status: 'open' } : v)), []);
  const close = useCallback((): Origin | null => {
    const current = visitRef.current;
    if (!current) return null;
    setVisit(null);
    setCloses((n) => n + 1);
    return current.origin;
  }, []);

  // After the frame has made the pages visible and focusable again (its layout effect runs first).
  useLayoutEffect(() => {
    if (closes === 0) return;
    const before = opener.current;
    const target =
      before instanceof HTMLElement && before.isConnected && before !== document.body
        ? before
        : document.querySelector<HTMLElement>(fallbackFocus);
    target?.focus();
  }, [closes, fallbackFocus]);

  return { visit, open, setProgress, park, resume, close };
}

export interface GuideVisitFrameProps<Origin, Progress extends GuideProgress = GuideProgress> {
  visit: GuideVisit<Origin, Progress> | null;
  /** The program's Guide Centre (usually a lazy component), drawn while the visit is open. */
  guide: (visit: GuideVisit<Origin, Progress>) => ReactNode;
  /** Shown until the guide's script has loaded. */
  loading: ReactNode;
  /** Wraps the open guide (a program that lays it over the pages). */
  overlayClassName?: string;
  pagesClassName?: string;
  children: ReactNode;
}

/** The pages, hidden from view, assistive technology and the keyboard while the guide is open. */
export function GuideVisitFrame<Origin, Progress extends GuideProgress = GuideProgress>({
  visit, guide, loading, overlayClassName, pagesClassName, children,
}: GuideVisitFrameProps<Origin, Progress>) {
  const pagesRef = useRef<HTMLDivElement>(null);
  const open = visit?.status === 'open';
  // Before the visit's layout effect gives the focus back, which an inert page would refuse.
  useLayoutEffect(() => {
    pagesRef.current?.toggleAttribute('inert', open);
  }, [open]);
  const centre = visit && open ? <Suspense fallback={loading}>{guide(visit)}</Suspense> : null;
  return (
    <>
      <div ref={pagesRef} hidden={open} aria-hidden={open || undefined} className={pagesClassName}>
        {children}
      </div>
      {centre && (overlayClassName ? <div className={overlayClassName}>{centre}</div> : centre)}
    </>
  );
}

export interface GuideLoadingProps {
  text: string;
  className?: string;
  guideTarget: string;
}

export function GuideLoading({ text, className, guideTarget }: GuideLoadingProps) {
  return (
    <div className={className} role="status" data-guide-target={guideTarget}>
      {text}
    </div>
  );
}

export interface ParkedGuideBarProps {
  text: string;
  onReturn(): void;
  className?: string;
  buttonClassName?: string;
  guideTarget: string;
}

/** The bar of a parked visit, with its way back to the guide. */
export function ParkedGuideBar({ text, onReturn, className, buttonClassName, guideTarget }: ParkedGuideBarProps) {
  return (
    <div className={className} role="region" aria-label="Guide parked" data-guide-target={guideTarget}>
      <p>{text}</p>
      <button type="button" className={buttonClassName} onClick={onReturn}>
        Back to guide
      </button>
    </div>
  );
}
