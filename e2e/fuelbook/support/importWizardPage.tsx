// The import wizard on a bare page in Chromium, inside the real document provider whose
// bridge goes to the test host (through importProbe), styled with the page build's CSS.
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import './importProbe';
import type { CaptureRow, DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import { clearAcknowledgements, importRunsOf } from '../../../apps/fuelbook/web/src/lib/importDrafts';
import { DocumentProvider, useDocument } from '../../../apps/fuelbook/web/src/providers/DocumentProvider';
import { ImportWizard, type WizardStep } from '../../../apps/fuelbook/web/src/features/import/ImportWizard';

function Seeded({ doc, sheetId }: { doc: DieselDocument; sheetId: string }) {
  const store = useDocument();
  const [seeded, setSeeded] = useState(false);
  const [step, setStep] = useState<WizardStep>('rows');
  const [open, setOpen] = useState(true);
  useEffect(() => {
    store.setDoc(doc);
    setSeeded(true);
    // Seeds once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  if (!seeded) return null;
  (globalThis as Record<string, unknown>).wizardDoc = () => store.doc;
  const updateRow = (rowId: string, patch: Partial<CaptureRow>) =>
    store.updateDoc((d) => ({
      ...d,
      captureRows: d.captureRows.map((r) => (r.id === rowId ? { ...r, ...patch } : r)),
      weeklyPdfImports: clearAcknowledgements(importRunsOf(d), sheetId),
    }));
  return open ? (
    <ImportWizard sheetId={sheetId} step={step} onStep={setStep} updateRow={updateRow} onClose={() => setOpen(false)} onAccepted={(m) => ((globalThis as Record<string, unknown>).accepted = m)} />
  ) : (
    <p>Wizard closed</p>
  );
}

(globalThis as Record<string, unknown>).mountWizard = (doc: DieselDocument, sheetId: string) => {
  createRoot(document.getElementById('root')!).render(
    <DocumentProvider>
      <Seeded doc={doc} sheetId={sheetId} />
    </DocumentProvider>,
  );
};
