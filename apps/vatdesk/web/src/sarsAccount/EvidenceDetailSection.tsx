// The folding "Evidence detail" section: open unless the statement is accepted, and back
// to that starting state whenever another statement is selected or its status changes.
import { useEffect, useState } from 'react';
import type { VatsaStatement } from '../statement/types.ts';
import { TransactionTable, ValidationPanel } from './EvidenceDetail.tsx';
import type { TransactionFilters } from './sarsTexts.ts';

export function EvidenceDetailSection(props: {
  statement: VatsaStatement;
  filters: TransactionFilters;
  onFilters: (filters: TransactionFilters) => void;
  selectedTransactionId: string;
  onSelectTransaction: (transactionId: string) => void;
}) {
  const { statement } = props;
  const startsOpen = statement.reviewStatus !== 'accepted';
  const [open, setOpen] = useState(startsOpen);
  useEffect(() => setOpen(startsOpen), [statement.id, statement.reviewStatus, startsOpen]);
  return (
    <details className="vat-section sars-details" open={open} onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>
        <span className="vat-eyebrow">04 · Transactions and exact-cent validation</span>
        Evidence detail
      </summary>
      <TransactionTable {...props} />
      <ValidationPanel statement={statement} />
    </details>
  );
}
