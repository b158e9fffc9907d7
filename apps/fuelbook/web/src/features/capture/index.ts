export { CaptureScreen, type CaptureScreenProps } from './CaptureScreen.tsx';
export type { ImportSlotProps } from './SheetCapture.tsx';
export { PdfIdentityReaderContext } from './pdfIdentityReader.ts';
