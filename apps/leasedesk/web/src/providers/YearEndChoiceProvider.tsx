// The financial year-end the user chose, per company, for the rest of the session:
// the register's totals and the combined disclosures read and set the same choice,
// and it outlives the pages that show it (opening a lease and coming back keeps it).
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';

export interface YearEndChoiceStore {
  chosenFor(companyId: string): string | undefined;
  choose(companyId: string, yearEnd: string): void;
}

const YearEndChoiceContext = createContext<YearEndChoiceStore | null>(null);

export function YearEndChoiceProvider({ children }: { children: ReactNode }) {
  const [chosen, setChosen] = useState<ReadonlyMap<string, string>>(new Map());
  const choose = useCallback((companyId: string, yearEnd: string) => {
    setChosen((current) => (current.get(companyId) === yearEnd ? current : new Map(current).set(companyId, yearEnd)));
  }, []);
  const store = useMemo<YearEndChoiceStore>(() => ({ chosenFor: (companyId) => chosen.get(companyId), choose }), [chosen, choose]);
  return <YearEndChoiceContext.Provider value={store}>{children}</YearEndChoiceContext.Provider>;
}

// The session's store, or null outside the provider (a page drawn on its own).
export function useYearEndChoiceStore(): YearEndChoiceStore | null {
  return useContext(YearEndChoiceContext);
}
