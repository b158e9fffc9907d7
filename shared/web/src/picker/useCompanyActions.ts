// What a picker screen holds while the user opens, creates and removes its companies
// or registers: the entry being opened, the create form with its draft, the entry
// chosen for removal, each with its busy flag and the failure text of its last
// attempt. The program's actions do the work; a failure is kept as text (errorText)
// and never thrown on.
import { useCallback, useState } from 'react';
import { errorText } from '../bridge.ts';

export interface CompanyActionsOptions<Item, Draft> {
  open?(id: string): Promise<void>;
  create(draft: Draft): Promise<void>;
  remove(item: Item): Promise<void>;
  // The draft of a new form, again after each creation.
  emptyDraft: Draft;
  onOpened?(): void;
  onCreated?(): void;
  // The text shown for a failed removal, from the failure's text.
  removeFailureText?(text: string): string;
}

export interface CompanyActions<Item, Draft> {
  openingId: string | null;
  openError: string | null;
  open(id: string): Promise<void>;

  formOpen: boolean;
  draft: Draft;
  setDraft(draft: Draft): void;
  creating: boolean;
  createError: string | null;
  showForm(): void;
  hideForm(): void;
  create(): Promise<void>;

  toRemove: Item | null;
  removing: boolean;
  removeError: string | null;
  askRemove(item: Item): void;
  cancelRemove(): void;
  confirmRemove(): Promise<void>;
}

export function useCompanyActions<Item, Draft>(options: CompanyActionsOptions<Item, Draft>): CompanyActions<Item, Draft> {
  const { emptyDraft } = options;
  const [openingId, setOpeningId] = useState<string | null>(null);
  const [openError, setOpenError] = useState<string | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [draft, setDraft] = useState<Draft>(emptyDraft);
  const [creating, setCreating] = useState(false);
  const [createError, setCreateError] = useState<string | null>(null);
  const [toRemove, setToRemove] = useState<Item | null>(null);
  const [removing, setRemoving] = useState(false);
  const [removeError, setRemoveError] = useState<string | null>(null);

  const open = async (id: string) => {
    setOpenError(null);
    setOpeningId(id);
    try {
      await options.open?.(id);
      options.onOpened?.();
    } catch (e) {
      setOpenError(errorText(e));
    } finally {
      setOpeningId(null);
    }
  };

  const create = async () => {
    setCreateError(null);
    setCreating(true);
    try {
      await options.create(draft);
      setDraft(emptyDraft);
      setFormOpen(false);
      options.onCreated?.();
    } catch (e) {
      setCreateError(errorText(e));
    } finally {
      setCreating(false);
    }
  };

  const confirmRemove = async () => {
    if (toRemove === null) return;
    setRemoving(true);
    try {
      await options.remove(toRemove);
      setToRemove(null);
    } catch (e) {
      const text = errorText(e);
      setRemoveError(options.removeFailureText ? options.removeFailureText(text) : text);
    } finally {
      setRemoving(false);
    }
  };

  const showForm = useCallback(() => {
    setFormOpen(true);
    setCreateError(null);
  }, []);
  const hideForm = useCallback(() => {
    setFormOpen(false);
    setCreateError(null);
  }, []);
  const askRemove = useCallback((item: Item) => {
    setRemoveError(null);
    setToRemove(item);
  }, []);
  const cancelRemove = () => {
    if (removing) return;
    setToRemove(null);
    setRemoveError(null);
  };

  return {
    openingId,
    openError,
    open,
    formOpen,
    draft,
    setDraft,
    creating,
    createError,
    showForm,
    hideForm,
    create,
    toRemove,
    removing,
    removeError,
    askRemove,
    cancelRemove,
    confirmRemove,
  };
}
