// Who reads a chosen PDF's sheet identity for the evidence correction. The program's page
// provides the PDF reader; without one (the screen mounted alone) nothing is read and a
// corrected record is filed unverified.
import { createContext } from 'react';
import type { EvidenceIdentity } from '../../lib/model/evidence.ts';

export type PdfIdentityReader = (path: string) => Promise<EvidenceIdentity | null>;

export const PdfIdentityReaderContext = createContext<PdfIdentityReader>(async () => null);
