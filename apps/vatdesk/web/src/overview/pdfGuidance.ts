// What the failure dialog tells the user for each way a VAT201 PDF can fail to read.
import type { PdfErrorCode } from '../vat201/extract.ts';

export type Vat201FailureKind = 'scanned' | 'protected' | 'invalid_pdf' | 'not_vat201' | 'unexpected';

export interface PdfFailureGuidance {
  title: string;
  summary: string;
  firstAction: string;
  checks: [string, string, string];
}

export const PDF_FAILURE_GUIDANCE: Readonly<Record<Vat201FailureKind, PdfFailureGuidance>> = {
  scanned: {
    title: 'This PDF looks like a scan',
    summary: 'The pages are pictures, so Tolvar cannot select and read the printed VAT201 text yet.',
    firstAction: 'Download the original VAT201 PDF from SARS eFiling and upload that file instead of a printed-and-scanned copy.',
    checks: [
      'Open the PDF and try to select a line of text with your mouse.',
      'If no text can be selected, the file is image-only and needs OCR support.',
      'Do not type zero for a box that Tolvar could not read.',
    ],
  },
  protected: {
    title: 'This PDF is locked',
    summary: 'The file is password-protected or does not allow its text to be read.',
    firstAction: 'Save an unlocked copy from the trusted source, or download the VAT201 again from SARS eFiling.',
    checks: [
      'Confirm that the file opens without asking for a password.',
      'Use the original SARS PDF rather than a protected archive copy.',
      'Keep the protected original as source evidence if your file policy requires it.',
    ],
  },
  invalid_pdf: {
    title: 'This file is not a usable PDF',
    summary: 'The file is incomplete, damaged, or has a PDF structure that could not be opened safely.',
    firstAction: 'Download the VAT201 again and make sure the download finishes before uploading it.',
    checks: [
      'Open the file in a normal PDF reader first.',
      'Check that every page is present and readable.',
      'Upload the newly downloaded .pdf file, not a shortcut or renamed image.',
    ],
  },
  not_vat201: {
    title: 'Tolvar could not find a VAT201 in this PDF',
    summary: 'The file contains text, but it does not match a supported SARS VAT201 layout closely enough to import safely.',
    firstAction: 'Check that you selected the VAT201 declaration—not a VATSA statement, assessment, payment confirmation, or scan.',
    checks: [
      'Look for “VAT201”, the tax period, and the numbered VAT boxes.',
      'Download the original declaration from SARS eFiling if this is a print-to-PDF copy.',
      'If it is a genuine digital VAT201, keep it for review; this layout may need parser support.',
    ],
  },
  unexpected: {
    title: 'Tolvar could not open this PDF',
    summary: 'Something unexpected stopped the file before any VAT values could be imported.',
    firstAction: 'Try a fresh download of the original VAT201. If it fails again, keep the file for technical review.',
    checks: [
      'Confirm the file opens in a PDF reader.',
      'Use the original SARS-generated file where possible.',
      'No values were imported and no missing boxes were changed to zero.',
    ],
  },
};

export function guidanceFor(kind: string): PdfFailureGuidance {
  return Object.prototype.hasOwnProperty.call(PDF_FAILURE_GUIDANCE, kind)
    ? PDF_FAILURE_GUIDANCE[kind as Vat201FailureKind]
    : PDF_FAILURE_GUIDANCE.unexpected;
}

export function failureKindOfPdfError(code: PdfErrorCode | string | undefined): Vat201FailureKind {
  if (code === 'image_only_or_no_text') return 'scanned';
  if (code === 'protected') return 'protected';
  if (code === 'invalid_pdf') return 'invalid_pdf';
  return 'unexpected';
}
