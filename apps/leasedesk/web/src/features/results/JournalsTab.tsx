// The journal entries of one calculation, and its VAT guidance text. A long lease has
// an entry per payment and per depreciation charge (over a thousand for fifty years),
// so the entries sit in one frame that scrolls both ways and draws only the entries
// near the view, every entry when printed. Every journal line takes focus in order
// and the selected lines copy as tab-separated text.
import { memo, useCallback, useMemo, useRef } from 'react';
import { formatCurrency } from '@tolvar/web/money';
import { usePrinting } from '@tolvar/web/list/usePrinting.ts';
import { useLongTable } from '../../components/useLongTable.ts';
import { useWindowedItems } from '@tolvar/web/list/windowedItems.ts';
import type { JournalEntry, LeaseCalculationResult } from '../../records.ts';
import '../../components/longTable.css';

const copyHeader = ['Entry', 'Period', 'Account', 'Debit', 'Credit', 'Narration'];

// Where each entry's lines start in the numbering of all lines, and the entry of each line.
function lineIndex(journals: readonly JournalEntry[]) {
  const firstLine: number[] = [];
  const entryOfLine: number[] = [];
  journals.forEach((entry, e) => {
    firstLine.push(entryOfLine.length);
    for (let i = 0; i < entry.lines.length; i++) entryOfLine.push(e);
  });
  return { firstLine, entryOfLine };
}

// Account and amount widths that hold the longest text over all entries, so the
// columns line up from entry to entry and never move while scrolling.
function columnWidths(journals: readonly JournalEntry[], amount: (value: number) => string): string[] {
  let account = 7;
  let largest = 0;
  for (const entry of journals) {
    for (const line of entry.lines) {
      account = Math.max(account, line.account.length);
      largest = Math.max(largest, Number(line.debit), Number(line.credit));
    }
  }
  const money = Math.max(amount(largest).length, 6) + 1;
  const accountChars = Math.min(account, 40);
  return [`calc(${accountChars}ch + 1.5rem)`, `calc(${money}ch + 1.5rem)`, `calc(${money}ch + 1.5rem)`, '24rem'];
}

// The width of a journal table: its columns side by side.
const tableWidth = (widths: readonly string[]) => `calc(${widths.map((w) => w.replace(/^calc/, '')).join(' + ')})`;

export function JournalsTab({ result, currency }: { result: LeaseCalculationResult; currency: string }) {
  const journals = result.journals;
  const amount = useCallback((value: number) => (value > 0 ? formatCurrency(value, currency) : '—'), [currency]);
  const frame = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLDivElement>(null);
  const printing = usePrinting();
  const { firstLine, entryOfLine } = useMemo(() => lineIndex(journals), [journals]);
  const widths = useMemo(() => columnWidths(journals, amount), [journals, amount]);
  const itemOf = useCallback((row: number) => entryOfLine[row] ?? 0, [entryOfLine]);
  const cells = useCallback(
    (row: number) => {
      const entry = journals[entryOfLine[row]!]!;
      const line = entry.lines[row - firstLine[entryOfLine[row]!]!]!;
      return [entry.title, entry.periodLabel ?? '', line.account, amount(line.debit), amount(line.credit), line.narration];
    },
    [journals, entryOfLine, firstLine, amount],
  );
  const revealRef = useRef<(item: number) => void>(() => {});
  const reveal = useCallback((item: number) => revealRef.current(item), []);
  const table = useLongTable({ count: entryOfLine.length, body, itemOf, reveal, header: copyHeader, cells });
  const windowed = useWindowedItems({
    count: journals.length,
    estimateSize: (e) => 92 + 33 * (journals[e]?.lines.length ?? 0),
    getScrollElement: () => frame.current,
    all: printing,
    pinned: table.pinned,
    overscan: 4,
  });
  revealRef.current = windowed.reveal;

  return (
    <div ref={frame} className="ldk-table-frame ldk-journal-frame" role="region" aria-label="Journal entries" data-testid="journal-entries">
      <div ref={body} className="flex w-max min-w-full flex-col p-3" {...table.bodyProps}>
        {windowed.slices.map((slice) =>
          slice.kind === 'gap' ? (
            <div key={slice.key} aria-hidden="true" style={{ height: slice.size }} />
          ) : (
            <JournalPanel
              key={slice.index}
              entry={journals[slice.index]!}
              index={slice.index}
              firstRow={firstLine[slice.index]!}
              widths={widths}
              amount={amount}
              measure={windowed.measure}
              selectedRows={table.selectedIn(firstLine[slice.index]!, journals[slice.index]!.lines.length)}
            />
          ),
        )}
      </div>
    </div>
  );
}

const JournalPanel = memo(function JournalPanel({
  entry,
  index,
  firstRow,
  widths,
  amount,
  measure,
  selectedRows,
}: {
  entry: JournalEntry;
  index: number;
  firstRow: number;
  widths: string[];
  amount: (value: number) => string;
  measure: ((element: Element | null) => void) | undefined;
  // The selected lines of this entry, as a text of their positions (stable for memo).
  selectedRows: string;
}) {
  const selected = new Set(selectedRows === '' ? [] : selectedRows.split(',').map(Number));
  return (
    <div ref={measure} data-index={index} className="pb-3">
      <section className="ldk-panel" aria-label={entry.title}>
        <h4 className="font-semibold">{entry.title}</h4>
        {entry.periodLabel && <p className="text-xs">{entry.periodLabel}</p>}
        <table className="ldk-data-table mt-2 min-w-[640px]" style={{ width: tableWidth(widths) }}>
          <colgroup>
            {widths.map((width, i) => (
              <col key={i} style={{ width }} />
            ))}
          </colgroup>
          <thead>
            <tr>
              <th scope="col" className="ldk-sticky-col text-left">
                Account
              </th>
              <th scope="col" className="text-right">
                Debit
              </th>
              <th scope="col" className="text-right">
                Credit
              </th>
              <th scope="col" className="text-left">
                Narration
              </th>
            </tr>
          </thead>
          <tbody>
            {entry.lines.map((line, i) => (
              <tr key={i} data-row={firstRow + i} tabIndex={0} aria-selected={selected.has(i)}>
                <th scope="row" className="ldk-sticky-col text-left font-normal">
                  {line.account}
                </th>
                <td className="ldk-num">{amount(line.debit)}</td>
                <td className="ldk-num">{amount(line.credit)}</td>
                <td>{line.narration}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
    </div>
  );
});

export function VatGuidanceTab({ result }: { result: LeaseCalculationResult }) {
  return (
    <section className="ldk-panel">
      <h4 className="font-semibold">VAT treatment guidance</h4>
      <p className="text-xs">Indicative text only — confirm with your tax adviser.</p>
      <p className="whitespace-pre-line">{result.vatGuidance}</p>
    </section>
  );
}
