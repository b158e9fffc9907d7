// The page's root: loads the stored workbook once and shows what it holds. The
// clients' workspace is built on this.
import { useEffect, useState } from 'react';
import { LoadingIndicator } from '@tolvar/web/LoadingIndicator.tsx';
import { pickLoaderVariant } from '@tolvar/web/loaderVariant.ts';
import { call } from './commands.ts';
import { Vat201Check } from './Vat201Check.tsx';

type Loaded =
  | { state: 'loading' }
  | { state: 'ready'; clients: number; notice: string | null }
  | { state: 'failed'; error: string };

const LOADER_KEY = 'vatdesk-loader-variant';

/** How many clients a stored document lists (none when it is empty or not a store). */
function clientCount(workbook: unknown): number {
  if (workbook === null || typeof workbook !== 'object') return 0;
  const clients = (workbook as { clients?: unknown }).clients;
  return Array.isArray(clients) ? clients.length : 0;
}

export function App() {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  const [variant] = useState(() => pickLoaderVariant(LOADER_KEY));

  useEffect(() => {
    let live = true;
    call('load_vat_workbook').then(
      (reply) => live && setLoaded({ state: 'ready', clients: clientCount(reply.workbook), notice: reply.recoveryNotice }),
      (error: unknown) => live && setLoaded({ state: 'failed', error: String(error) }),
    );
    return () => {
      live = false;
    };
  }, []);

  return (
    <main className="vat-start">
      <header className="vat-start__header">
        <p className="vat-eyebrow">VAT201 reconciliation</p>
        <h1>Tolvar Vatdesk</h1>
      </header>
      <img className="vat-start__art" src="./illustrations/vat-books.svg" alt="" width={240} height={160} />
      {loaded.state === 'loading' && <LoadingIndicator variant={variant} size={11} speed={1.1} label="Vatdesk ready" />}
      {loaded.state === 'failed' && (
        <p role="alert" className="vat-notice vat-notice--danger">
          Could not open workbook: {loaded.error}
        </p>
      )}
      {loaded.state === 'ready' && (
        <>
          {loaded.notice && (
            <p role="status" className="vat-notice">
              {loaded.notice}
            </p>
          )}
          <p className="vat-start__count">
            {loaded.clients === 0
              ? 'No clients yet.'
              : `${loaded.clients} ${loaded.clients === 1 ? 'client' : 'clients'} on file.`}
          </p>
          <Vat201Check />
        </>
      )}
    </main>
  );
}
