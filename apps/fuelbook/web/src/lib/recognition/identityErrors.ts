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

/** An error with a code from a fixed list and a sentence for the user. */
class CodedError<Code extends string> extends Error {
  readonly code: Code;
  constructor(name: string, code: Code, message: string) {
    super(message);
    this.name = name;
    this.code = code;
  }
}

export class WeeklyPdfIdentityError extends CodedError<WeeklyPdfIdentityErrorCode> {
  constructor(code: WeeklyPdfIdentityErrorCode, message: string) {
    super('WeeklyPdfIdentityError', code, message);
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

export class WeeklyPdfRuntimeError extends CodedError<WeeklyPdfRuntimeErrorCode> {
  constructor(code: WeeklyPdfRuntimeErrorCode, message: string) {
    super('WeeklyPdfRuntimeError', code, message);
  }
}

export function isIdentityError(error: unknown): error is WeeklyPdfIdentityError {
  return error instanceof Error && error.name === 'WeeklyPdfIdentityError';
}

export function isRuntimeError(error: unknown): error is WeeklyPdfRuntimeError {
  return error instanceof Error && error.name === 'WeeklyPdfRuntimeError';
}
