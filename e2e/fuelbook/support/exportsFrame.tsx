// The Exports page alone over fuelbook's real document store, for the walks of
// exports: served in place of the page's script in Chromium (against the test host),
// or run as the real window's test page script over the program's own page, which it
// hides. Either way the page runs against the real native side. Navigation is shown,
// not followed; once the period is ready the final export button has the keyboard.
import { createRoot } from 'react-dom/client';
import { useEffect, useRef, useState } from 'react';
import { DocumentProvider, useDocument } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { ExportsPage } from '../../../apps/fuelbook/web/src/features/exports/ExportsPage.tsx';

function ExportsFrame() {
  const store = useDocument();
  const [navigated, setNavigated] = useState('');
  const frame = useRef<HTMLElement>(null);
  const ready = store.ready && store.doc.periods.length > 0;
  useEffect(() => {
    if (ready) frame.current?.querySelector<HTMLButtonElement>('[data-guide-target="exports-final-button"]')?.focus();
  }, [ready]);
  if (!ready) return <p>Opening the company…</p>;
  return (
    <main className="p-6" ref={frame}>
      <h1 className="text-xl font-bold">Exports</h1>
      {store.saveFailure && <p role="alert" data-testid="save-failure">{store.saveFailure}</p>}
      {navigated && <p data-testid="navigated">{navigated}</p>}
      <ExportsPage onNavigate={(page) => setNavigated(page)} />
    </main>
  );
}

const program = document.getElementById('root');
if (program) program.style.display = 'none';
const host = document.createElement('div');
host.id = 'exports-frame';
document.body.appendChild(host);
createRoot(host).render(
  <DocumentProvider>
    <ExportsFrame />
  </DocumentProvider>,
);
