// The weekly sheets screen alone over fuelbook's real document store, for the sheets
// walk: the tests serve it in place of the page's script.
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

createRoot(document.getElementById('root')!).render(
  <DocumentProvider>
    <SheetsFrame />
  </DocumentProvider>,
);
