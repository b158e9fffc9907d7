// The capture page as the shell shows it: the capture screen with the returned-PDF
// identity reader and the import panel in its slot.
import { CaptureScreen, PdfIdentityReaderContext, type CaptureScreenProps } from '../features/capture/index.ts';
import { ImportPanel } from '../features/import/ImportPanel.tsx';
import { readPdfIdentity } from '../lib/returnedPdfIdentity.ts';

export function CapturePage(props: Omit<CaptureScreenProps, 'renderImportPanel'>) {
  return (
    <PdfIdentityReaderContext.Provider value={readPdfIdentity}>
      <CaptureScreen {...props} renderImportPanel={(slot) => <ImportPanel {...slot} />} />
    </PdfIdentityReaderContext.Provider>
  );
}
