// The weekly sheets screen alone over fuelbook's real document store, for the sheets
// walks. In Chromium the tests serve it in place of the page's script; in the real
// window it runs after the program's page has drawn (window.tolvarSheetsAfterPage) and
// takes the place of that page's root.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { DocumentProvider } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { WeeklySheetsScreen } from '../../../apps/fuelbook/web/src/features/sheets/index.ts';

function SheetsFrame() {
  const [capture, setCapture] = useState('');
  return (
    <main className="mx-auto max-w-6xl p-6">
      <h1 className="mb-4 text-2xl font-semibold">Weekly issue sheets</h1>
      <WeeklySheetsScreen onCaptureSheet={setCapture} />
      {capture ? <p data-testid="capture-request">{capture}</p> : null}
    </main>
  );
}

function mount(into: HTMLElement) {
  createRoot(into).render(
    <DocumentProvider>
      <SheetsFrame />
    </DocumentProvider>,
  );
}

const root = document.getElementById('root')!;
if ((window as { tolvarSheetsAfterPage?: boolean }).tolvarSheetsAfterPage) {
  const swap = () => {
    const current = document.getElementById('root');
    if (!current || current.childElementCount === 0) {
      setTimeout(swap, 100);
      return;
    }
    const fresh = document.createElement('div');
    fresh.id = 'sheets-root';
    current.replaceWith(fresh);
    mount(fresh);
  };
  swap();
} else {
  mount(root);
}
