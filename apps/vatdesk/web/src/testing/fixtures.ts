// Small hand-made clients and periods for the engine, review and working-paper tests.
// Every figure a test expects is worked out by hand from these, not from the code.
import { createBooksAdjustment, createEmptyVat201Values, createReconItem, createVatClient, createVatPeriod } from '../store/factories.ts';
import type { BooksAdjustment, BooksFigures, ReconItem, Vat201Source, Vat201Values, VatClient, VatPeriod } from '../store/records.ts';

export const T0 = '2026-03-01T08:00:00.000Z';

export function values(boxes: Partial<Vat201Values> = {}): Vat201Values {
  return { ...createEmptyVat201Values(), ...boxes };
}

export function source(id: string, parsed: Partial<Vat201Values>, extra: Partial<Vat201Source> = {}): Vat201Source {
  return {
    id,
    sourceFileName: `${id}.pdf`,
    sourceVatNumber: parsed.vatNumber ?? null,
    sourcePeriod: parsed.taxPeriod ?? null,
    importedAt: T0,
    parsedValues: values(parsed),
    parserWarnings: [],
    parserConfidence: 'high',
    actionBy: null,
    acceptedVatNumberMismatch: false,
    acceptedPeriodMismatch: false,
    acceptedWarnings: [],
    acceptedAt: null,
    active: true,
    supersededAt: null,
    supersededBySourceId: null,
    replacementReason: null,
    ...extra,
  };
}

export interface PeriodDraft {
  code?: string;
  vat201?: Partial<Vat201Values> | null;
  warnings?: string[];
  books?: Partial<Omit<BooksFigures, 'adjustments'>> & { adjustments?: Array<Omit<BooksAdjustment, 'id' | 'createdAt'> & Partial<BooksAdjustment>> };
  items?: Array<Partial<ReconItem>>;
}

/** A period whose return (when given) came from one active source "src-<code>". */
export function period(draft: PeriodDraft = {}): VatPeriod {
  const code = draft.code ?? '202506';
  const base = createVatPeriod(code, 'monthly');
  base.id = `p-${code}`;
  base.periodStart = `${code.slice(0, 4)}-${code.slice(4)}-01`;
  if (draft.vat201) {
    const id = `src-${code}`;
    const warnings = draft.warnings ?? [];
    base.vat201Imported = true;
    base.vat201 = values({ taxPeriod: code, ...draft.vat201 });
    base.vat201SourceFileName = `${id}.pdf`;
    base.vat201ImportWarnings = warnings;
    base.vat201ActiveSourceId = id;
    base.vat201Sources = [source(id, base.vat201, { parserWarnings: warnings, acceptedWarnings: warnings, acceptedAt: warnings.length ? T0 : null })];
  }
  base.books = {
    ...base.books,
    ...draft.books,
    adjustments: (draft.books?.adjustments ?? ([] as Array<Omit<BooksAdjustment, 'id' | 'createdAt'> & Partial<BooksAdjustment>>)).map((a) => createBooksAdjustment({ ...a, createdAt: a.createdAt ?? T0 })),
  };
  base.reconItems = (draft.items ?? []).map((item, i) =>
    createReconItem(code, { id: `item-${code}-${i}`, description: 'Timing', actionBy: 'Preparer', createdAt: T0, ...item }),
  );
  return base;
}

export function client(periods: VatPeriod[], extra: Partial<VatClient> = {}): VatClient {
  return createVatClient({
    id: 'client-1',
    clientName: 'Acme Trading',
    vatNumber: '4123456789',
    financialYear: 2026,
    financialYearEndMonth: 2,
    periodType: 'monthly',
    periods,
    updatedAt: T0,
    ...extra,
  });
}
