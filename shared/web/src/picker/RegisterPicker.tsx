// The start-up picker: the saved registers or companies of a program, numbered, with
// a greeting, a create action, placeholder lines up to a number of slots, alerts and
// a foot line. It holds no state: the program gives the entries, the texts and the
// actions (useCompanyActions holds what a picker screen needs), and places its create
// form and dialogs inside.
import type { ReactNode } from 'react';
import { PillActionButton } from './PillActionButton.tsx';
import './picker.css';

export interface PickerEntry {
  id: string;
  name: string;
  // The line under the name, such as "IFRS 16 · FY end February".
  summary: string;
}

export interface RegisterPickerTexts {
  product: string;
  tool: string;
  create: string;
  alertTitle: string;
  section: string;
  sectionLabel: string;
  opening: string;
  remove: string;
  removeName(name: string): string;
  emptySlot: string;
  emptyTitle: string;
  emptyText: string;
  foot: string;
}

// Test ids and guide targets a program's tests and guide find the parts by.
export interface RegisterPickerMarks {
  pageTestId?: string;
  pageTarget?: string;
  headlineTestId?: string;
  lineTestId?: string;
  createTarget?: string;
  formTarget?: string;
}

export interface RegisterPickerProps {
  texts: RegisterPickerTexts;
  mark: ReactNode;
  greeting: { headline: string; line: string };
  headlineId: string;
  marks?: RegisterPickerMarks;
  entries: readonly PickerEntry[];
  // Lines shown at least: placeholders fill up to this many.
  slots: number;
  canCreate: boolean;
  createDisabled: boolean;
  onCreate(): void;
  // Shown in place of the create action when nothing more can be created.
  capacity: ReactNode;
  alert: string | null;
  notice?: { title: string; text: string } | null;
  // The create form, shown in its frame while given.
  form?: ReactNode;
  // The action of the empty list, shown while creating is possible.
  emptyAction?: ReactNode;
  openingId: string | null;
  openDisabled: boolean;
  onOpen(id: string): void;
  canRemove: boolean;
  removeDisabled: boolean;
  onRemove(entry: PickerEntry): void;
  children?: ReactNode;
  // Buttons at the right of the header, after the tool name.
  headerActions?: ReactNode;
  // Shown in place of the list while given (such as a spinner before the first list).
  listPlaceholder?: ReactNode;
  // A line of status above the list (such as a refresh in progress).
  status?: ReactNode;
}

const PlusIcon = () => (
  <svg viewBox="0 0 24 24" width="100%" height="100%" fill="none" stroke="currentColor" strokeWidth={2.5} strokeLinecap="round">
    <path d="M12 5v14M5 12h14" />
  </svg>
);

const BinIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" fill="none" stroke="currentColor" strokeWidth={1.8} strokeLinecap="round" aria-hidden="true">
    <path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3" />
  </svg>
);

const number = (n: number) => String(n).padStart(2, '0');

export function RegisterPicker({
  texts,
  mark,
  greeting,
  headlineId,
  marks = {},
  entries,
  slots,
  canCreate,
  createDisabled,
  onCreate,
  capacity,
  alert,
  notice,
  form,
  emptyAction,
  openingId,
  openDisabled,
  onOpen,
  canRemove,
  removeDisabled,
  onRemove,
  children,
  headerActions,
  listPlaceholder,
  status,
}: RegisterPickerProps) {
  const freeSlots = Math.max(0, slots - entries.length);
  return (
    <div className="adk-picker" data-guide-target={marks.pageTarget} data-testid={marks.pageTestId}>
      <div className="adk-picker-frame">
        <header className="adk-picker-header">
          <span className="adk-picker-brand">
            {mark}
            {texts.product}
          </span>
          {headerActions ? (
            <span className="adk-picker-header-actions">
              <span className="adk-picker-tool">{texts.tool}</span>
              {headerActions}
            </span>
          ) : (
            <span className="adk-picker-tool">{texts.tool}</span>
          )}
        </header>
        <section className="adk-picker-welcome" aria-labelledby={headlineId}>
          <div>
            <h1 id={headlineId} className="adk-picker-headline" data-testid={marks.headlineTestId}>
              {greeting.headline}
            </h1>
            <p className="adk-picker-line" data-testid={marks.lineTestId}>
              {greeting.line}
            </p>
          </div>
          {canCreate ? (
            <PillActionButton icon={<PlusIcon />} label={texts.create} data-guide-target={marks.createTarget} disabled={createDisabled} onClick={onCreate} />
          ) : (
            <span className="adk-picker-tool">{capacity}</span>
          )}
        </section>
        {alert && (
          <div className="adk-picker-alert" role="alert">
            <strong>{texts.alertTitle}</strong> {alert}
          </div>
        )}
        {notice && (
          <div className="adk-picker-alert adk-picker-alert-soft" role="status">
            <strong>{notice.title}</strong> {notice.text}
          </div>
        )}
        {form && (
          <div className="adk-picker-form" data-guide-target={marks.formTarget}>
            {form}
          </div>
        )}
        <section className="adk-picker-section" aria-label={texts.sectionLabel}>
          <h2 className="adk-picker-section-label">{texts.section}</h2>
          {status}
          {listPlaceholder ? (
            listPlaceholder
          ) : entries.length === 0 ? (
            <div className="adk-picker-empty">
              <h3>{texts.emptyTitle}</h3>
              <p>{texts.emptyText}</p>
              {canCreate && emptyAction}
            </div>
          ) : (
            <ul className="adk-picker-list">
              {entries.map((entry, index) => {
                const opening = openingId === entry.id;
                return (
                  <li key={entry.id} className="adk-picker-row">
                    <button
                      type="button"
                      className="adk-picker-open"
                      aria-label={entry.name}
                      aria-busy={opening}
                      disabled={openDisabled || openingId !== null}
                      onClick={() => onOpen(entry.id)}
                    >
                      <span className="adk-picker-number">{number(index + 1)}</span>
                      <span>
                        <span className="adk-picker-name">{entry.name}</span>
                        <span className="adk-picker-summary">{entry.summary}</span>
                        {opening && (
                          <span className="adk-picker-state" aria-live="polite">
                            {texts.opening}
                          </span>
                        )}
                      </span>
                      {opening ? <span className="adk-picker-spinner" aria-hidden="true" /> : <span className="adk-picker-arrow" aria-hidden="true">→</span>}
                    </button>
                    {canRemove && (
                      <button
                        type="button"
                        className="adk-picker-remove"
                        title={texts.remove}
                        aria-label={texts.removeName(entry.name)}
                        disabled={openingId !== null || removeDisabled}
                        onClick={() => onRemove(entry)}
                      >
                        <BinIcon />
                      </button>
                    )}
                  </li>
                );
              })}
              {Array.from({ length: freeSlots }, (_, i) => (
                <li key={`slot-${i}`} className="adk-picker-row adk-picker-placeholder" aria-hidden="true">
                  <span className="adk-picker-open">
                    <span className="adk-picker-number">{number(entries.length + i + 1)}</span>
                    <span className="adk-picker-summary">{texts.emptySlot}</span>
                    <span />
                  </span>
                </li>
              ))}
            </ul>
          )}
        </section>
        <p className="adk-picker-foot">{texts.foot}</p>
      </div>
      {children}
    </div>
  );
}
