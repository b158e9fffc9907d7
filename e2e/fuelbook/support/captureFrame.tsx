// The capture screen on its own page over fuelbook's document store, for the capture
// walks: the shell keeps the sheet selection, so this page keeps it instead. It mounts on
// "capture-root" where the page has one (the real window, beside the program's own
// page), else on the page's root.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { DocumentProvider } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { CaptureScreen } from '../../../apps/fuelbook/web/src/features/capture/index.ts';

function CaptureFrame() {
  const [sheetId, setSheetId] = useState<string | null>(null);
  const [opened, setOpened] = useState<string | null>(null);
  return (
    <main className="p-6">
      <CaptureScreen
        selectedSheetId={sheetId}
        onSelectedSheetIdChange={setSheetId}
        onNavigate={(page) => setOpened(page)}
      />
      {opened ? <p data-testid="navigated">{opened}</p> : null}
    </main>
  );
}

createRoot((document.getElementById('capture-root') ?? document.getElementById('root'))!).render(
  <DocumentProvider>
    <CaptureFrame />
  </DocumentProvider>,
);
