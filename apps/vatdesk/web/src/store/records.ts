// vatdesk's one document, the VatWorkbookStore, and its records. Amounts are rand as
// numbers, or null where nothing is entered (blank is never zero); timestamps are ISO
// 8601 UTC texts with milliseconds; dates "YYYY-MM-DD"; period codes "CCYYMM".

import type { SarsAccountEvidence } from '../statement/types.ts';
import type { StoredJson, StoredRecord } from '@tolvar/web/storedJson.ts';

export type PeriodType = 'monthly' | 'bi-monthly' | 'custom';
export type Amount = number | null;
export type Timestamp = string;

export const VAT201_BOX_FIELD_NAMES = [
  'standardRateSuppliesBox1',
  'standardRateCapitalBox1A',
  'zeroRateExcludingExportsBox2',
  'zeroRateExportsBox2A',
  'exemptAndNonSuppliesBox3',
  'standardRateOutputTaxBox4',
  'standardRateCapitalOutputTaxBox4A',
  'accommodationExceeding28DaysBox5',
  'accommodationTaxBox6',
  'accommodationNotExceeding28DaysBox7',
  'accommodationTotalBox8',
  'accommodationOutputTaxBox9',
  'changeInUseBox10',
  'changeInUseOutputTaxBox11',
  'otherAndImportedServicesBox12',
  'totalOutputTaxBox13',
  'capitalGoodsInputBox14',
  'capitalGoodsImportedBox14A',
  'otherGoodsInputBox15',
  'otherGoodsImportedBox15A',
  'inputChangeInUseBox16',
  'badDebtsBox17',
  'otherInputAdjustmentsBox18',
  'totalInputTaxBox19',
  'vatPayableRefundableBox20',
  'dieselTotalPurchasesUsedBox21',
  'dieselNonEligiblePurchasesUsedBox22',
  'dieselEligiblePurchasesUsedBox23',
  'dieselClaimableLitresBox24',
  'dieselRefundAmountBox25',
  'totalPayableRefundableBox38',
] as const;

export type Vat201BoxField = (typeof VAT201_BOX_FIELD_NAMES)[number];

/** A stored value of a kind no figure takes (a flag, list or record): kept so a save writes it back, read as blank. */
export type KeptStoredValue = boolean | StoredJson[] | StoredRecord;

/** A text member as read: a text, or a figure or flag a file held there, which the working paper shows as written and the checks read as blank. */
export type StoredText = string | number | boolean;

/** A VAT201 box as kept: the figure, blank, a text kept as imported, or another stored value kept as it was. */
export type Vat201BoxValue = Amount | string | KeptStoredValue;

/** A books figure as kept: the figure, blank, or a text or other stored value, which the books validation reports. */
export type BooksAmount = Amount | string | KeptStoredValue;

export type Vat201Values = { [K in Vat201BoxField]: Vat201BoxValue } & {
  paymentReference: string | null;
  declarationDate: string | null;
  tradingName: string | null;
  vatNumber: string | null;
  taxPeriod: string | null;
};

export interface BooksAdjustment {
  id: string;
  component: 'output' | 'input';
  classification: 'output_reversal' | 'input_reversal' | 'other_adjustment';
  amount: number;
  reason: string;
  createdAt: Timestamp;
}

export interface BooksFigures {
  booksStandardRatedTurnover: BooksAmount;
  booksZeroRatedTurnover: BooksAmount;
  booksExemptIncome: BooksAmount;
  booksOutputVat: BooksAmount;
  booksInputVat: BooksAmount;
  booksNetVat: BooksAmount;
  adjustments: BooksAdjustment[];
  notes: string;
}

export interface ReconItem {
  id: string;
  periodCode: string;
  area: 'output' | 'input' | 'diesel' | 'other';
  description: string;
  amount: number;
  type: 'timing' | 'classification' | 'error' | 'other';
  resolved: boolean;
  resolvedAt: Timestamp | null;
  notes: string;
  sourceReference: string;
  actionBy: string;
  createdAt: Timestamp;
}

export interface PeriodMigrationEvidence {
  sourceVersion: 1;
  originalPeriodLabel: string;
  originalPeriodType: string;
  originalStatus: string;
  paymentsRefunds: Amount;
  explanation: string;
  reviewerNote: string;
}

export type Vat201Confidence = 'low' | 'medium' | 'high';

/** One imported return of a period: never altered after import, only marked superseded. */
export interface Vat201Source {
  id: string;
  sourceFileName: string;
  sourceVatNumber: string | null;
  /** The return's own tax period, or the period it was imported into when it named none. */
  sourcePeriod: string | null;
  importedAt: Timestamp;
  parsedValues: Vat201Values;
  parserWarnings: string[];
  parserConfidence: Vat201Confidence;
  actionBy: string | null;
  acceptedVatNumberMismatch: boolean;
  acceptedPeriodMismatch: boolean;
  acceptedWarnings: string[];
  acceptedAt: Timestamp | null;
  active: boolean;
  supersededAt: Timestamp | null;
  supersededBySourceId: string | null;
  replacementReason: string | null;
}

/** A reasoned correction of one value, tied to the source active when it was made. */
export interface Vat201ManualOverride {
  id: string;
  sourceId: string | null;
  field: string;
  originalValue: Vat201BoxValue;
  currentValue: number;
  reason: string;
  changedAt: Timestamp;
  actionBy: string | null;
}

export interface VatPeriod {
  id: string;
  periodCode: string;
  periodStart: string;
  periodEnd: string;
  vat201Imported: boolean;
  vat201SourceFileName: string | null;
  vat201ImportWarnings: string[];
  vat201ManuallyEdited: boolean;
  vat201ActiveSourceId: string | null;
  vat201Sources: Vat201Source[];
  vat201ManualOverrides: Vat201ManualOverride[];
  vat201: Vat201Values;
  books: BooksFigures;
  reconItems: ReconItem[];
  status: 'Incomplete' | 'Review required';
  notes: string;
  legacyMigrationEvidence?: PeriodMigrationEvidence;
}

export interface FinancialStatementInputs {
  revenueOrSales: Amount;
  standardRatedSales: Amount;
  zeroRatedSales: Amount;
  exemptIncome: Amount;
  otherIncomeOrNonSupplies: Amount;
  capitalExpenditureInputBasis: Amount;
  nonCapitalPurchasesInputBasis: Amount;
  outputVatPerBooks: Amount;
  inputVatPerBooks: Amount;
  outputVatControlBalance: Amount;
  inputVatControlBalance: Amount;
}

export interface AnnualReconcilingItem {
  id: string;
  category: string;
  component: string;
  side: 'vat201' | 'financial_statements' | 'both';
  description: string;
  amount: number;
  reason: string;
  note: string;
  evidenceReference: string;
  resolved: boolean;
  resolvedAt: Timestamp | null;
  actionBy: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface AnnualReconciliation {
  financialStatementInputs: FinancialStatementInputs;
  reconcilingItems: AnnualReconcilingItem[];
  notes: string;
  periodScopeConfirmed: boolean;
  periodScopeNote: string;
  preparationComplete: boolean;
  preparedBy: string;
  preparedAt: Timestamp | null;
  updatedAt: Timestamp | null;
}

/** Statement-of-account evidence: its statements and year-end controls belong to the statement reader. */
export type { SarsAccountEvidence };

export interface ClientMigrationEvidence {
  sourceVersion: 1;
  sourceUpdatedAt: string | null;
  scopeReviewRequired: true;
  quarantinedPeriods: StoredJson[];
}

export interface VatClient {
  id: string;
  clientName: string;
  vatNumber: string;
  financialYearEndMonth: number;
  financialYear: number;
  periodType: PeriodType;
  periods: VatPeriod[];
  annualReconciliation: AnnualReconciliation;
  sarsAccountEvidence: SarsAccountEvidence;
  legacyMigrationEvidence?: ClientMigrationEvidence;
  updatedAt: Timestamp;
}

export interface VatWorkbookStore {
  version: 2;
  clients: VatClient[];
  activeClientId: string | null;
  updatedAt: Timestamp;
}

export interface PeriodCodeResult {
  valid: boolean;
  error: string | null;
  year: number | null;
  month: number | null;
}
