// Keeps the keyboard's place when a step replaces the screen: the control that was
// pressed has gone with the old screen, which leaves the focus on the page body. The
// new screen's first heading then takes it (without scrolling), so Tab goes on from the
// top of the new screen and a screen reader announces where the user now is. Rendered
// beside the screen inside its Suspense boundary, so it runs once the screen is drawn;
// keyed by the step, so it runs once per step.
import { useEffect } from 'react';

export function FocusOnOpen({ within }: { within: string }) {
  useEffect(() => {
    const active = document.activeElement;
    if (active !== null && active !== document.body) return;
    const heading = document.querySelector<HTMLElement>(`${within} h2`);
    if (!heading) return;
    if (!heading.hasAttribute('tabindex')) heading.tabIndex = -1;
    heading.focus({ preventScroll: true });
  }, [within]);
  return null;
}
