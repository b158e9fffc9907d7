// The coded failures of reading a returned sheet: who the pages are (identity) and
// whether the file could be read at all (runtime). Callers tell them apart by name.

export type WeeklyPdfIdentityErrorCode =
  | 'invalid_qr'
  | 'ambiguous_page_identity'
  | 'page_identity_mismatch'
  | 'page_identity_missing'
  | 'mixed_form_version'
  | 'empty_page_set'
  | 'mixed_sheet_identity'
  | 'mixed_page_count'
  | 'duplicate_page'
  | 'missing_page'
  | 'form_version_missing'
  | 'unsupported_form_version';

export class WeeklyPdfIdentityError extends Error {
  readonly code: WeeklyPdfIdentityErrorCode;
  constructor(code: WeeklyPdfIdentityErrorCode, message: string) {
    super(message);
    this.name = 'WeeklyPdfIdentityError';
    this.code = code;
  }
}

export type WeeklyPdfRuntimeErrorCode =
  | 'cancelled'
  | 'empty_file'
  | 'file_too_large'
  | 'invalid_signature'
  | 'crypto_unavailable'
  | 'encrypted_pdf'
  | 'corrupt_pdf'
  | 'page_count_out_of_range'
  | 'canvas_unavailable'
  | 'page_dimensions_out_of_range'
  | 'render_failed'
  | 'page_processing_failed';

export class WeeklyPdfRuntimeError extends Error {
  readonly code: WeeklyPdfRuntimeErrorCode;
  constructor(code: WeeklyPdfRuntimeErrorCode, message: string) {
    super(message);
    this.name = 'WeeklyPdfRuntimeError';
    this.code = code;
  }
}

export function isIdentityError(error: unknown): error is WeeklyPdfIdentityError {
  return error instanceof Error && error.name === 'WeeklyPdfIdentityError';
}

export function isRuntimeError(error: unknown): error is WeeklyPdfRuntimeError {
  return error instanceof Error && error.name === 'WeeklyPdfRuntimeError';
}
