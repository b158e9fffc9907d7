// A screen whose script loads on first use and can be fetched ahead of it. Once fetched it
// is drawn in the same render that asks for it: React's own lazy component, even with its
// script already in, suspends on its first draw and shows the fallback for a frame.
import { createElement, lazy, useState, type ComponentType } from 'react';

export interface LaterComponent<P> {
  /** Draws the screen, behind the nearest Suspense boundary while its script comes in. */
  Component: ComponentType<P>;
  /** Fetches the script once; a failed fetch is tried again on the next call or draw. */
  load: () => Promise<void>;
}

export function laterComponent<P extends object>(fetchComponent: () => Promise<ComponentType<P>>): LaterComponent<P> {
  let loaded: ComponentType<P> | null = null;
  let loading: Promise<void> | null = null;
  const load = () => {
    loading ??= fetchComponent().then(
      (component) => {
        loaded = component;
      },
      (failure: unknown) => {
        loading = null;
        throw failure;
      },
    );
    return loading;
  };
  // The lazy form's props carry a ref type of their own; the screen's props are the same.
  const Suspending = lazy(() => load().then(() => ({ default: loaded! }))) as unknown as ComponentType<P>;

  function Later(props: P) {
    // Chosen once per mount: switching from the suspending form to the loaded one later
    // would change the element's type and mount the screen afresh, losing its state.
    const [ready] = useState(() => loaded);
    return ready ? createElement(ready, props) : createElement(Suspending, props);
  }
  return { Component: Later, load };
}
