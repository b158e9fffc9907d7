// The staging area of the historical import. It sits above the pages so a visit
// elsewhere keeps the rows; the workspace remounts it for each register opened, so
// rows read against one register never reach another.
import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';
import { flagBlockedAndDuplicates } from '../import/flagBlockedAndDuplicates.ts';
import type { ImportMode, StagedRow, ValidationContext } from '../import/stagedRow.ts';
import { revalidateRow } from '../import/validateImportRow.ts';
import { withFileTakeOnDate } from '../import/fileTakeOnDate.ts';

export interface ImportState {
  pendingImports: StagedRow[];
  filename: string | null;
  unmappedHeaders: string[];
  parseErrors: string[];
  validationContext: ValidationContext | null;
  importMode: ImportMode;
  allowedCustomClasses: string[];
}

export interface ImportActions {
  setStagingRows(
    rows: StagedRow[],
    filename: string | null,
    unmappedHeaders: string[],
    parseErrors: string[],
    validationContext: ValidationContext | null,
    allowedCustomClasses?: string[],
  ): void;
  setImportMode(mode: ImportMode): void;
  updateRow(row: StagedRow): void;
  discardErrors(): void;
  discardRow(id: string): void;
  removeRows(ids: readonly string[]): void;
  /** Gives these rows, where they have none, the file's take-on date. */
  setFileTakeOnDate(ids: readonly string[], date: string): void;
  clear(): void;
}

export const INITIAL_IMPORT_STATE: ImportState = {
  pendingImports: [],
  filename: null,
  unmappedHeaders: [],
  parseErrors: [],
  validationContext: null,
  importMode: 'legacy',
  allowedCustomClasses: [],
};

const StateContext = createContext<ImportState | null>(null);
const ActionsContext = createContext<ImportActions | null>(null);

export function ImportProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<ImportState>(INITIAL_IMPORT_STATE);
  const actions = useMemo<ImportActions>(
    () => ({
      setStagingRows: (rows, filename, unmappedHeaders, parseErrors, validationContext, allowedCustomClasses = []) =>
        setState((s) => ({ ...s, pendingImports: rows, filename, unmappedHeaders, parseErrors, validationContext, allowedCustomClasses })),
      setImportMode: (mode) =>
        setState((s) => {
          const allowed = new Set(s.allowedCustomClasses);
          const rows = s.pendingImports.map((row) => revalidateRow(row, s.validationContext, mode, allowed));
          return { ...s, importMode: mode, pendingImports: flagBlockedAndDuplicates(rows, mode) };
        }),
      updateRow: (row) =>
        setState((s) => {
          const fresh = revalidateRow(row, s.validationContext, s.importMode, new Set(s.allowedCustomClasses));
          return { ...s, pendingImports: s.pendingImports.map((r) => (r.id === row.id ? fresh : r)) };
        }),
      discardErrors: () => setState((s) => ({ ...s, pendingImports: s.pendingImports.filter((r) => r.status !== 'error') })),
      discardRow: (id) => setState((s) => ({ ...s, pendingImports: s.pendingImports.filter((r) => r.id !== id) })),
      removeRows: (ids) => {
        const gone = new Set(ids);
        setState((s) => ({ ...s, pendingImports: s.pendingImports.filter((r) => !gone.has(r.id)) }));
      },
      setFileTakeOnDate: (ids, date) =>
        setState((s) => ({
          ...s,
          pendingImports: withFileTakeOnDate(s.pendingImports, ids, date, s.validationContext, s.importMode, new Set(s.allowedCustomClasses)),
        })),
      clear: () => setState(INITIAL_IMPORT_STATE),
    }),
    [],
  );
  return (
    <ActionsContext.Provider value={actions}>
      <StateContext.Provider value={state}>{children}</StateContext.Provider>
    </ActionsContext.Provider>
  );
}

export function useImportState(): ImportState {
  const state = useContext(StateContext);
  if (!state) throw new Error('useImportState must be used inside <ImportProvider>');
  return state;
}

export function useImportActions(): ImportActions {
  const actions = useContext(ActionsContext);
  if (!actions) throw new Error('useImportActions must be used inside <ImportProvider>');
  return actions;
}
