// fuelbook's first view: the saved workspace loaded once at start, with the open
// company, the data folder and any notice the load brought. The working screens come
// later; this is the frame they mount in.
import { useEffect, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import type { WorkspaceLoadReply } from '../records.ts';

type Loaded = { state: 'loading' } | { state: 'ready'; reply: WorkspaceLoadReply } | { state: 'failed'; message: string };

export function FuelbookApp() {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    call('load_diesel_workspace').then(
      (reply) => live && setLoaded({ state: 'ready', reply }),
      (error: unknown) => live && setLoaded({ state: 'failed', message: errorText(error) }),
    );
    return () => {
      live = false;
    };
  }, []);

  return (
    <main className="fuel-frame" data-testid="fuelbook-frame">
      <header className="fuel-frame__header">
        <svg className="fuel-mark" viewBox="0 0 400 400" aria-hidden="true">
          <path d="M227.5 100 142.5 200 227.5 300" fill="none" stroke="currentColor" strokeWidth="26"
            strokeLinecap="round" strokeLinejoin="round" />
          <circle cx="260" cy="200" r="12" fill="#14B8A6" />
        </svg>
        <h1>Tolvar Fuelbook</h1>
      </header>
      {loaded.state === 'loading' && <p className="fuel-frame__status">Loading your diesel workspace…</p>}
      {loaded.state === 'failed' && (
        <p className="fuel-frame__error" role="alert">{loaded.message}</p>
      )}
      {loaded.state === 'ready' && <WorkspaceSummary reply={loaded.reply} />}
    </main>
  );
}

function WorkspaceSummary({ reply }: { reply: WorkspaceLoadReply }) {
  const { workspace } = reply;
  return (
    <section className="fuel-frame__workspace" aria-label="Companies">
      {reply.recoveryNotice && <p className="fuel-frame__notice" role="status">{reply.recoveryNotice}</p>}
      <ul className="fuel-frame__companies">
        {workspace.entities.map((entity) => (
          <li key={entity.id} data-entity-id={entity.id} aria-current={entity.id === workspace.activeEntityId}>
            {entity.name || 'Unnamed company'}
          </li>
        ))}
      </ul>
      <p className="fuel-frame__data-dir">Data folder: {reply.dataDir}</p>
    </section>
  );
}
