// A bare page over fuelbook's document store with the week check-in card of one sheet
// (the `sheet` query parameter) above the Exceptions / close page, for the close walk's
// browser tests until the shell mounts both.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { DocumentProvider, useDocument } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { CheckInCard } from '../../../apps/fuelbook/web/src/features/capture/checkIn/index.ts';
import { ExceptionsCloseScreen } from '../../../apps/fuelbook/web/src/features/close/index.ts';

function CloseFrame() {
  const { doc, updateDoc } = useDocument();
  const [exceptionId, setExceptionId] = useState<string | null>(new URLSearchParams(location.search).get('exception'));
  const sheetId = new URLSearchParams(location.search).get('sheet');
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  return (
    <main className="mx-auto max-w-5xl space-y-6 p-6">
      <h1 className="text-2xl font-semibold">Exceptions and period close</h1>
      {sheet ? <CheckInCard sheet={sheet} doc={doc} updateDoc={updateDoc} /> : null}
      <ExceptionsCloseScreen selectedExceptionId={exceptionId} onSelectedExceptionIdChange={setExceptionId} />
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <DocumentProvider>
    <CloseFrame />
  </DocumentProvider>,
);
