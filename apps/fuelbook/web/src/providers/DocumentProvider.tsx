// The open company for every screen: DocumentProvider loads the store, then the
// workspace and the active company, and renders its children only once that load has
// finished; useDocument gives the document, its change functions and the company
// actions.
import { createContext, useContext, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { afterFirstFrame } from '@tolvar/web/afterFirstFrame.ts';
import type { DieselDocument } from '../lib/model/document.ts';
import { MAX_CLIENT_COMPANIES } from '../lib/model/workspace.ts';
import type { DieselWorkspace, WorkspaceEntityMeta } from '../records.ts';
import type { ActionResult, DocumentSession, SessionHost } from './documentSession.ts';

export interface DocumentContextValue {
  doc: DieselDocument;
  setDoc(doc: DieselDocument): void;
  updateDoc(change: (doc: DieselDocument) => DieselDocument): void;
  commitDocIfCurrent(entityId: string, expected: DieselDocument, doc: DieselDocument): boolean;
  openSampleDemo(): Promise<ActionResult>;
  resetSampleDemo(): Promise<ActionResult>;
  returnToClientData(): Promise<ActionResult>;
  isSampleDemo: boolean;
  setupComplete: boolean;
  evidenceRootHint: string;
  recoveryNotice: string | null;
  dismissRecoveryNotice(): void;
  /** "Your latest change was not saved: …" until a later save succeeds. */
  saveFailure: string | null;
  /** Why the saved companies could not be opened at start. */
  loadFailure: string | null;
  ready: boolean;
  busy: boolean;
  isNative: boolean;
  workspace: DieselWorkspace;
  entities: WorkspaceEntityMeta[];
  activeEntityId: string;
  maxEntities: number;
  canAddCompany: boolean;
  switchCompany(id: string): Promise<void>;
  createCompany(name?: string): Promise<ActionResult>;
  deleteCompany(id: string): Promise<ActionResult>;
}

const DocumentContext = createContext<DocumentContextValue | null>(null);

export const OPENING = 'Opening Tolvar Fuelbook…';
export const CANNOT_INITIALISE = 'Tolvar could not initialise local document storage. No client data was changed.';

const windowHost: SessionHost = {
  alert: (text) => window.alert(text),
  confirm: (text) => window.confirm(text),
  reload: () => window.location.reload(),
  log: (message, error) => console.error(message, error),
  // The spreadsheet library comes in only when a company is removed.
  writeRetentionWorkbook: async (entityId, document, store) =>
    (await import('../lib/retention/retentionWriter.ts')).writeRetentionWorkbook(entityId, document, store),
};

type Boot = { state: 'loading' } | { state: 'failed' } | { state: 'ready'; session: DocumentSession };

export function DocumentProvider({ children }: { children: ReactNode }) {
  const [boot, setBoot] = useState<Boot>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    // The opening status is drawn first, and the store's scripts are asked for after it
    // (the saved companies' read is already under way, startupCalls.ts).
    const cancel = afterFirstFrame(() => {
      Promise.all([import('./documentStore.ts'), import('./documentSession.ts')]).then(
        ([stores, sessions]) => {
          if (!live) return;
          const session = new sessions.DocumentSession(stores.createDocumentStore(), windowHost);
          setBoot({ state: 'ready', session });
          void session.start();
        },
        (error: unknown) => {
          console.error('Failed to initialise diesel document storage', error);
          if (live) setBoot({ state: 'failed' });
        },
      );
    });
    return () => {
      live = false;
      cancel();
    };
  }, []);
  if (boot.state === 'failed') return <p role="alert" className="fuel-frame__error">{CANNOT_INITIALISE}</p>;
  if (boot.state === 'loading') return <p className="fuel-frame__status">{OPENING}</p>;
  return <SessionProvider session={boot.session}>{children}</SessionProvider>;
}

function SessionProvider({ session, children }: { session: DocumentSession; children: ReactNode }) {
  const state = useSyncExternalStore(session.subscribe, session.snapshot);
  const value = useMemo<DocumentContextValue>(() => {
    const clients = state.workspace.entities.filter((e) => e.kind === 'client');
    return {
      doc: state.doc,
      setDoc: session.setDoc,
      updateDoc: session.updateDoc,
      commitDocIfCurrent: session.commitDocIfCurrent,
      openSampleDemo: session.openSampleDemo,
      resetSampleDemo: session.resetSampleDemo,
      returnToClientData: session.returnToClientData,
      isSampleDemo: session.isSampleDemo,
      setupComplete: session.setupComplete,
      evidenceRootHint: session.evidenceRootHint(),
      recoveryNotice: state.recoveryNotice,
      dismissRecoveryNotice: session.dismissRecoveryNotice,
      saveFailure: state.saveFailure,
      loadFailure: state.loadFailure,
      ready: state.ready,
      busy: state.busy,
      isNative: session.isNative,
      workspace: state.workspace,
      entities: clients,
      activeEntityId: state.workspace.activeEntityId,
      maxEntities: MAX_CLIENT_COMPANIES,
      canAddCompany: clients.length < MAX_CLIENT_COMPANIES,
      switchCompany: session.switchCompany,
      createCompany: session.createCompany,
      deleteCompany: session.deleteCompany,
    };
  }, [session, state]);
  if (!state.ready) return <p className="fuel-frame__status">{OPENING}</p>;
  return <DocumentContext.Provider value={value}>{children}</DocumentContext.Provider>;
}

export function useDocument(): DocumentContextValue {
  const value = useContext(DocumentContext);
  if (!value) throw new Error('useDocument must be used within DocumentProvider');
  return value;
}
