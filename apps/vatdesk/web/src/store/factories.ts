// The record factories: every record of the store with its defaults. They read the
// clock and the random source for new timestamps and ids, and check nothing else.
import { newRecordId, nowTimestamp } from './ids.ts';
import { biMonthlyPeriodCodes, monthlyPeriodCodes, periodDates } from './periods.ts';
import {
  VAT201_BOX_FIELD_NAMES,
  type AnnualReconciliation,
  type BooksAdjustment,
  type BooksFigures,
  type FinancialStatementInputs,
  type PeriodType,
  type ReconItem,
  type SarsAccountEvidence,
  type Vat201Values,
  type VatClient,
  type VatPeriod,
  type VatWorkbookStore,
} from './records.ts';

/** A key that is given: neither null nor missing. */
const given = <T>(value: T | null | undefined): value is T => value !== null && value !== undefined;

export function createEmptyVat201Values(): Vat201Values {
  const values = {} as Record<string, null>;
  for (const field of VAT201_BOX_FIELD_NAMES) values[field] = null;
  for (const detail of ['paymentReference', 'declarationDate', 'tradingName', 'vatNumber', 'taxPeriod']) values[detail] = null;
  return values as unknown as Vat201Values;
}

export function createEmptyBooksFigures(): BooksFigures {
  return {
    booksStandardRatedTurnover: null,
    booksZeroRatedTurnover: null,
    booksExemptIncome: null,
    booksOutputVat: null,
    booksInputVat: null,
    booksNetVat: null,
    adjustments: [],
    notes: '',
  };
}

/** The eleven inputs, in the order the annual checks report them. */
export function createEmptyFinancialStatementInputs(): FinancialStatementInputs {
  return {
    revenueOrSales: null,
    standardRatedSales: null,
    zeroRatedSales: null,
    exemptIncome: null,
    otherIncomeOrNonSupplies: null,
    capitalExpenditureInputBasis: null,
    nonCapitalPurchasesInputBasis: null,
    outputVatPerBooks: null,
    inputVatPerBooks: null,
    outputVatControlBalance: null,
    inputVatControlBalance: null,
  };
}

export function createAnnualReconciliation(updatedAt: string | null = null): AnnualReconciliation {
  return {
    financialStatementInputs: createEmptyFinancialStatementInputs(),
    reconcilingItems: [],
    notes: '',
    periodScopeConfirmed: false,
    periodScopeNote: '',
    preparationComplete: false,
    preparedBy: '',
    preparedAt: null,
    updatedAt,
  };
}

export function createSarsAccountEvidence(): SarsAccountEvidence {
  return { schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] };
}

export function createVatWorkbookStore(): VatWorkbookStore {
  return { version: 2, clients: [], activeClientId: null, updatedAt: nowTimestamp() };
}

/** Throws when the code is not a valid period code. */
export function createVatPeriod(code: string, periodType: PeriodType | string): VatPeriod {
  const { periodStart, periodEnd } = periodDates(code, periodType);
  return {
    id: newRecordId(),
    periodCode: code,
    periodStart,
    periodEnd,
    vat201Imported: false,
    vat201SourceFileName: null,
    vat201ImportWarnings: [],
    vat201ManuallyEdited: false,
    vat201ActiveSourceId: null,
    vat201Sources: [],
    vat201ManualOverrides: [],
    vat201: createEmptyVat201Values(),
    books: createEmptyBooksFigures(),
    reconItems: [],
    status: 'Incomplete',
    notes: '',
  };
}

export function generateVatPeriods(financialYear: number, endMonth: number, periodType: PeriodType | string): VatPeriod[] {
  if (periodType === 'custom') return [];
  const codes =
    periodType === 'bi-monthly' ? biMonthlyPeriodCodes(financialYear, endMonth) : monthlyPeriodCodes(financialYear, endMonth);
  return codes.map((code) => createVatPeriod(code, periodType));
}

type Partial<T> = { [K in keyof T]?: T[K] | null };

export function createVatClient(partial: Partial<VatClient> = {}): VatClient {
  const financialYearEndMonth = given(partial.financialYearEndMonth) ? partial.financialYearEndMonth : 2;
  const financialYear = given(partial.financialYear) ? partial.financialYear : new Date().getFullYear();
  const periodType = given(partial.periodType) ? partial.periodType : 'monthly';
  const periods = given(partial.periods) ? partial.periods : generateVatPeriods(financialYear, financialYearEndMonth, periodType);
  const client: VatClient = {
    id: given(partial.id) ? partial.id : newRecordId(),
    clientName: given(partial.clientName) ? partial.clientName : '',
    vatNumber: given(partial.vatNumber) ? partial.vatNumber : '',
    financialYearEndMonth,
    financialYear,
    periodType,
    periods,
    annualReconciliation: given(partial.annualReconciliation)
      ? partial.annualReconciliation
      : createAnnualReconciliation(given(partial.updatedAt) ? partial.updatedAt : null),
    sarsAccountEvidence: given(partial.sarsAccountEvidence) ? partial.sarsAccountEvidence : createSarsAccountEvidence(),
    updatedAt: given(partial.updatedAt) ? partial.updatedAt : nowTimestamp(),
  };
  if (given(partial.legacyMigrationEvidence)) client.legacyMigrationEvidence = partial.legacyMigrationEvidence;
  return client;
}

export function removeClient(store: VatWorkbookStore, clientId: string): VatWorkbookStore {
  return {
    ...store,
    clients: store.clients.filter((client) => client.id !== clientId),
    activeClientId: store.activeClientId === clientId ? null : store.activeClientId,
    updatedAt: nowTimestamp(),
  };
}

export function createBooksAdjustment(
  partial: Pick<BooksAdjustment, 'component' | 'classification' | 'amount' | 'reason'> & Partial<BooksAdjustment>,
): BooksAdjustment {
  return {
    id: given(partial.id) ? partial.id : newRecordId(),
    component: partial.component,
    classification: partial.classification,
    amount: partial.amount,
    reason: partial.reason,
    createdAt: given(partial.createdAt) ? partial.createdAt : nowTimestamp(),
  };
}

export function createReconItem(periodCode: string, partial: Partial<ReconItem> = {}): ReconItem {
  const createdAt = given(partial.createdAt) ? partial.createdAt : nowTimestamp();
  const resolved = given(partial.resolved) ? partial.resolved : false;
  return {
    id: given(partial.id) ? partial.id : newRecordId(),
    periodCode: given(partial.periodCode) ? partial.periodCode : periodCode,
    area: given(partial.area) ? partial.area : 'other',
    description: given(partial.description) ? partial.description : '',
    amount: given(partial.amount) ? partial.amount : 0,
    type: given(partial.type) ? partial.type : 'other',
    resolved,
    resolvedAt: given(partial.resolvedAt) ? partial.resolvedAt : resolved ? createdAt : null,
    notes: given(partial.notes) ? partial.notes : '',
    sourceReference: given(partial.sourceReference) ? partial.sourceReference : '',
    actionBy: given(partial.actionBy) ? partial.actionBy : 'Local user',
    createdAt,
  };
}
