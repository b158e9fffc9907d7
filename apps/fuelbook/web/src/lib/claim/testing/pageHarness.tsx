// Renders a screen inside the real document provider (local storage backend, as in a
// plain browser page) holding the given company document, for the screens' component
// tests. `store()` is the provider's live value; `saved()` the document as stored.
import { configure, render, waitFor } from '@testing-library/react';
import { useEffect, useState, type ReactNode } from 'react';
import { DocumentProvider, useDocument, type DocumentContextValue } from '../../../providers/DocumentProvider.tsx';
import type { DieselDocument } from '../../model/document.ts';
import { documentStorageKey } from '../../model/workspace.ts';

// The machine is shared by several builds at once: conditions are waited for patiently.
configure({ asyncUtilTimeout: 10_000 });

export interface PageHarness {
  store(): DocumentContextValue;
  saved(): DieselDocument;
}

export async function renderWithDocument(page: ReactNode, doc: DieselDocument): Promise<PageHarness> {
  window.localStorage.clear();
  let current: DocumentContextValue | null = null;
  let seededDoc: DieselDocument | null = null;
  let mounted = false;
  // Mounted after the screen, so its effect runs once the screen's own mount effects have
  // (one commit runs them in tree order). The seeded render happens outside act() when
  // the store opens late, and React then runs those effects on a later task: a screen
  // that copies the document into its form state would undo what a test typed first.
  function MountEffectsRun() {
    useEffect(() => {
      mounted = true;
    }, []);
    return null;
  }
  function Seed({ children }: { children: ReactNode }) {
    const store = useDocument();
    current = store;
    const [seeded, setSeeded] = useState(false);
    useEffect(() => {
      store.setDoc(doc);
      seededDoc = doc;
      setSeeded(true);
      // Seeds once, on mount.
      // eslint-disable-next-line react-hooks/exhaustive-deps
    }, []);
    return seeded ? <div data-page-harness="">{children}<MountEffectsRun /></div> : null;
  }
  render(<DocumentProvider><Seed>{page}</Seed></DocumentProvider>);
  await waitFor(() => {
    if (!current || seededDoc !== doc || !mounted || !document.querySelector('[data-page-harness]')) throw new Error('document not open yet');
  }, { timeout: 20_000 });
  return {
    store: () => current!,
    saved: () => JSON.parse(window.localStorage.getItem(documentStorageKey(current!.activeEntityId)) ?? 'null') as DieselDocument,
  };
}
