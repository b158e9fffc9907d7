// The colours and number formats of assetdesk's styled workbooks (the audit pack and
// Smart Import's workbooks), as ExcelJS ARGB texts.
export const PALETTE = {
  navy: 'FF0F1B2D',
  teal: 'FF14B8A6',
  warm: 'FFEFF4F7',
  border: 'FFCBD5E1',
  white: 'FFFFFFFF',
  text: 'FF17202A',
  muted: 'FF52606D',
  amber: 'FFFEF3C7',
  red: 'FFFEE2E2',
  green: 'FFDCFCE7',
  /** The header band of the report schedules. */
  schedule: 'FF1E3A5F',
} as const;

export const MONEY_FORMAT = '#,##0.00;[Red](#,##0.00);"-"';
export const YEARS_FORMAT = '#,##0.0" yrs";@';
export const DATE_FORMAT = 'yyyy-mm-dd';
export const AUDIT_PACK_MARKER = 'adk-register-audit-pack-v1';
