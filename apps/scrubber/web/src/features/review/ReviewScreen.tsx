// Step 3: every value in the mapping vault, with the reviewer's decisions. Nothing is
// approved automatically; the export stays blocked while any value is unresolved.
import { useMemo, useRef, useState } from 'react';
import { Badge } from '../../components/Badge.tsx';
import type { ProjectSession } from '../../project/projectOperations.ts';
import {
  addManualMapping,
  approveEntry,
  changeEntryType,
  confirmFalsePositive,
  editPlaceholder,
  resetDecision,
} from '../../vault/decisions.ts';
import { ENTITY_TYPES, type EntityType } from '../../vault/entityTypes.ts';
import type { Confidence, MappingEntry } from '../../vault/mappingVault.ts';
import { exportGate, vaultStats } from '../../vault/vaultStats.ts';
import {
  CONFIDENCE_TONES,
  initialsCount,
  locationLines,
  needsRetypeConfirmation,
  NO_FILTERS,
  otherForms,
  retypeQuestion,
  STATUS_BADGES,
  filterEntries,
  sortedEntries,
  type ReviewFilters,
  type StatusFilter,
} from './reviewModel.ts';
import { errorText } from '@tolvar/web/bridge';

export interface ReviewScreenProps {
  project: ProjectSession;
  busy: boolean;
  onMutated: () => void;
  onError: (message: string) => void;
  onGoExport: () => void;
  /** Back to the list of workbooks, where a file that could not be read says why. */
  onGoProject: () => void;
  /** The page's blocking yes-or-no question. */
  confirm?: (question: string) => boolean;
}

/** Rows drawn at once: a screen of thousands of entries stays quick to filter and search. */
export const ROWS_AT_ONCE = 100;

export function ReviewScreen({ project, busy, onMutated, onError, onGoExport, onGoProject, confirm = (q) => window.confirm(q) }: ReviewScreenProps) {
  const vault = project.vault;
  const [filters, setFilters] = useState<ReviewFilters>(NO_FILTERS);
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const [manualValue, setManualValue] = useState('');
  const manualInput = useRef<HTMLInputElement>(null);
  const [manualType, setManualType] = useState<EntityType>('Client');
  const [rowLimit, setRowLimit] = useState(ROWS_AT_ONCE);
  // Counts the changes made here; the entries are sorted again only after one.
  const [revision, setRevision] = useState(0);

  const stats = vaultStats(vault);
  const gate = exportGate(vault);
  const initials = initialsCount(vault);
  // The vault changes in place: its order is worked out again after each change, and
  // a keystroke only filters it.
  const sorted = useMemo(() => sortedEntries(vault), [vault, revision, vault.entries.length]);
  const rows = useMemo(() => filterEntries(sorted, filters), [sorted, filters]);
  const shownRows = rows.slice(0, rowLimit);

  /** One change: applied, then reported; a failure goes to the banner instead. */
  const change = (operation: () => void): boolean => {
    try {
      operation();
    } catch (error) {
      onError(errorText(error));
      return false;
    }
    setRevision((n) => n + 1);
    onMutated();
    return true;
  };

  const changeFilters = (next: ReviewFilters) => {
    setFilters(next);
    setRowLimit(ROWS_AT_ONCE);
  };
  const setFilter = <K extends keyof ReviewFilters>(key: K, value: ReviewFilters[K]) => changeFilters({ ...filters, [key]: value });

  const retype = (entry: MappingEntry, type: EntityType) => {
    if (type === entry.entityType) return;
    if (needsRetypeConfirmation(entry) && !confirm(retypeQuestion(entry, type))) return;
    change(() => changeEntryType(vault, entry.id, type));
  };

  const saveEdit = () => {
    if (!editing) return;
    if (change(() => editPlaceholder(vault, editing.id, editing.text))) setEditing(null);
  };

  const approveAllHigh = () =>
    change(() => {
      for (const entry of vault.entries) if (entry.decision === 'pending' && entry.confidence === 'high') approveEntry(vault, entry.id);
    });

  const addManual = () => {
    if (change(() => addManualMapping(vault, manualValue, manualType))) {
      setManualValue('');
      // The button is disabled once the field is empty: the keyboard goes back to the field for the next value.
      manualInput.current?.focus();
    }
  };

  return (
    <div className="sc-stack" data-testid="review-screen">
      <section className="sc-panel">
        <h2 className="sc-h2">Review what Tolvar found</h2>
        <p className="sc-lead">Approve what should be replaced and add anything Tolvar missed. Ambiguous items are never approved automatically.</p>
        <div className="sc-row">
          <button type="button" className="sc-button" onClick={onGoProject}>
            Back to workbooks &amp; scan
          </button>
        </div>
      </section>

      {initials > 0 && (
        <div className="sc-notice sc-notice--warning" data-testid="initials-warning">
          <p>
            Possible abbreviations and initials: <strong>{initials}</strong>
          </p>
          <p>
            These short values may identify a client or staff member. Review them before export. You can replace them, keep them unchanged,
            change their type, or edit their placeholder.
          </p>
          <button type="button" className="sc-button" onClick={() => changeFilters({ search: '', status: 'all', type: 'all', confidence: 'low' })}>
            Review short values
          </button>
        </div>
      )}

      <dl className="sc-totals" data-testid="review-totals">
        {(
          [
            ['total', stats.total],
            ['pending', stats.pending],
            ['approved / manual', stats.approved],
            ['ignored', stats.ignored],
            ['false positives', stats.falsePositive],
            ['low confidence', stats.lowConfidence],
          ] as const
        ).map(([label, value]) => (
          <div key={label} className="sc-total">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>

      <div className="sc-filters">
        <input
          type="search"
          className="sc-input"
          aria-label="Search"
          placeholder="Search value or placeholder…"
          value={filters.search}
          onChange={(event) => setFilter('search', event.target.value)}
        />
        <select aria-label="Status filter" className="sc-select" value={filters.status} onChange={(event) => setFilter('status', event.target.value as StatusFilter)}>
          <option value="all">All statuses</option>
          <option value="pending">Pending</option>
          <option value="approved">Approved / manual</option>
          <option value="ignored">False positives / legacy ignored</option>
        </select>
        <select aria-label="Type filter" className="sc-select" value={filters.type} onChange={(event) => setFilter('type', event.target.value as EntityType | 'all')}>
          <option value="all">All types</option>
          {ENTITY_TYPES.map((type) => (
            <option key={type} value={type}>
              {type}
            </option>
          ))}
        </select>
        <select
          aria-label="Confidence filter"
          className="sc-select"
          value={filters.confidence}
          onChange={(event) => setFilter('confidence', event.target.value as Confidence | 'all')}
        >
          <option value="all">All confidence</option>
          <option value="high">High</option>
          <option value="medium">Medium</option>
          <option value="low">Low</option>
        </select>
        <button type="button" className="sc-button" disabled={busy} onClick={approveAllHigh}>
          Approve all pending high-confidence
        </button>
      </div>

      <div className="sc-table-wrap">
        <table className="sc-table" data-testid="review-table">
          <thead>
            <tr>
              {['Status', 'Original value', 'Placeholder', 'Type', 'Conf.', 'Occ.', 'Where', 'Actions'].map((heading) => (
                <th key={heading} scope="col">
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.length === 0 && (
              <tr>
                <td colSpan={8} className="sc-empty">
                  No entries match the current filters.
                </td>
              </tr>
            )}
            {shownRows.map((entry) => {
              const badge = STATUS_BADGES[entry.decision];
              const isEditing = editing?.id === entry.id;
              return (
                <tr key={entry.id} data-entry-id={entry.id}>
                  <td>
                    <Badge tone={badge.tone}>{badge.text}</Badge>
                  </td>
                  <td className="sc-value">
                    <div className="sc-original">{entry.originalValue}</div>
                    {entry.variants.length > 1 && (
                      <div className="sc-small" data-testid="seen-variants">
                        +{entry.variants.length - 1} variant(s): {entry.variants.filter((v) => v !== entry.originalValue).join(' · ')}
                      </div>
                    )}
                    {otherForms(entry).length > 0 && (
                      <div className="sc-small sc-muted" data-testid="written-forms">
                        Also replaced as: {otherForms(entry).join(' · ')}
                      </div>
                    )}
                    {entry.notes.map((note) => (
                      <div key={note} className="sc-small sc-note">
                        ⚠ {note}
                      </div>
                    ))}
                    <div className="sc-small sc-muted">{entry.reasons.join('; ')}</div>
                  </td>
                  <td>
                    {isEditing ? (
                      <span className="sc-edit">
                        <input
                          className="sc-input sc-input--small"
                          aria-label={`Placeholder for ${entry.originalValue}`}
                          value={editing.text}
                          autoFocus
                          onChange={(event) => setEditing({ id: entry.id, text: event.target.value })}
                          onKeyDown={(event) => {
                            if (event.key === 'Enter') saveEdit();
                            if (event.key === 'Escape') setEditing(null);
                          }}
                        />
                        <button type="button" className="sc-button sc-button--small" disabled={busy} onClick={saveEdit}>
                          Save
                        </button>
                        <button type="button" className="sc-button sc-button--small" aria-label="Close editor" onClick={() => setEditing(null)}>
                          ✕
                        </button>
                      </span>
                    ) : (
                      <code className="sc-code">{entry.placeholder}</code>
                    )}
                  </td>
                  <td>
                    <select
                      className="sc-select sc-select--small"
                      aria-label={`Type of ${entry.originalValue}`}
                      value={entry.entityType}
                      disabled={busy}
                      onChange={(event) => retype(entry, event.target.value as EntityType)}
                    >
                      {ENTITY_TYPES.map((type) => (
                        <option key={type} value={type}>
                          {type}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td>
                    <Badge tone={CONFIDENCE_TONES[entry.confidence]}>{entry.confidence}</Badge>
                  </td>
                  <td className="sc-num">{entry.occurrences}</td>
                  <td className="sc-where">
                    {locationLines(entry).map((line, i) => (
                      <div key={i}>{line}</div>
                    ))}
                  </td>
                  <td>
                    <div className="sc-actions__list">
                    {entry.decision === 'pending' ? (
                      <>
                        <button type="button" className="sc-button sc-button--small sc-button--primary" disabled={busy} onClick={() => change(() => approveEntry(vault, entry.id))}>
                          Approve
                        </button>
                        <button type="button" className="sc-button sc-button--small" disabled={busy} onClick={() => change(() => confirmFalsePositive(vault, entry.id))}>
                          Confirm false positive
                        </button>
                      </>
                    ) : (
                      <button type="button" className="sc-button sc-button--small" disabled={busy} onClick={() => change(() => resetDecision(vault, entry.id))}>
                        Reset
                      </button>
                    )}
                    <button
                      type="button"
                      className="sc-button sc-button--small"
                      disabled={busy}
                      onClick={() => setEditing({ id: entry.id, text: entry.placeholder })}
                    >
                      Edit
                    </button>
                    </div>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {rows.length > shownRows.length && (
        <div className="sc-row" data-testid="more-rows">
          <span className="sc-small sc-muted">
            Showing {shownRows.length} of {rows.length} entries. Search or filter to narrow the list.
          </span>
          <button type="button" className="sc-button sc-button--small" onClick={() => setRowLimit((n) => n + ROWS_AT_ONCE)}>
            Show {Math.min(ROWS_AT_ONCE, rows.length - shownRows.length)} more
          </button>
        </div>
      )}

      <section className="sc-panel">
        <h2 className="sc-h3">Add something Tolvar missed</h2>
        <p className="sc-lead">Automated detection will miss some values. Add any sensitive value here and it will be replaced everywhere it appears.</p>
        <div className="sc-row">
          <input
            className="sc-input sc-grow"
            ref={manualInput}
            aria-label="Missed value"
            placeholder="Exact value as it appears in the workbook, e.g. Voorbeeld Holdings (Pty) Ltd"
            value={manualValue}
            onChange={(event) => setManualValue(event.target.value)}
          />
          <select aria-label="Missed value type" className="sc-select" value={manualType} onChange={(event) => setManualType(event.target.value as EntityType)}>
            {ENTITY_TYPES.map((type) => (
              <option key={type} value={type}>
                {type}
              </option>
            ))}
          </select>
          <button type="button" className="sc-button" disabled={busy || manualValue.trim() === ''} onClick={addManual}>
            Add mapping
          </button>
        </div>
      </section>

      <div className="sc-continue">
        <button type="button" className="sc-button sc-button--primary" disabled={busy || !gate.allowed} onClick={onGoExport}>
          Continue to export ({stats.approved} active mappings)
        </button>
        {!gate.allowed && (
          <p className="sc-blocked" data-testid="export-blocked">
            Export blocked: {gate.unresolved.length} unresolved detection(s) across{' '}
            {gate.categories.map((c) => `${c.entityType} (${c.count})`).join(', ')}.
          </p>
        )}
      </div>
    </div>
  );
}
