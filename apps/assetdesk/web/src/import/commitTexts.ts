// The sentences of the commit confirmation and of the banner after it.

const s = (n: number) => (n === 1 ? '' : 's');

export interface CommitCounts {
  imported: number;
  resolved: number;
  review: number;
  updates: number;
  errors: number;
}

export interface ConfirmLine {
  key: string;
  before: string;
  // Set for the line whose middle word is set in italics.
  emphasis?: string;
  after?: string;
}

export function confirmLines(c: CommitCounts): ConfirmLine[] {
  const lines: ConfirmLine[] = [];
  const added = c.imported + c.resolved;
  if (added > 0) {
    const parts = [c.imported > 0 ? `${c.imported} imported` : '', c.resolved > 0 ? `${c.resolved} resolved` : ''].filter(Boolean).join(', ');
    lines.push({ key: 'added', before: `${added} new asset${s(added)} will be added (${parts}).` });
  }
  if (c.review > 0) lines.push({ key: 'review', before: `${c.review} legacy asset${s(c.review)} will be imported with unresolved issues and flagged for review in Register Health.` });
  if (c.updates > 0) lines.push({ key: 'updates', before: `${c.updates} existing asset${s(c.updates)} will have tax fields merged (no other data is overwritten).` });
  if (c.errors > 0) lines.push({ key: 'errors', before: `${c.errors} error row${s(c.errors)} will be `, emphasis: 'skipped', after: ' and remain in the staging area.' });
  return lines;
}

export interface CommitOutcome {
  added: number;
  updated: number;
  review: number;
  remaining: number;
}

export function completionLines(o: CommitOutcome): string[] {
  const lines: string[] = [];
  if (o.added > 0) lines.push(`${o.added} new asset${s(o.added)} added to the register.`);
  if (o.updated > 0) lines.push(`${o.updated} existing asset${s(o.updated)} updated with tax data.`);
  if (o.review > 0)
    lines.push(`${o.review} asset${s(o.review)} ${o.review === 1 ? 'was' : 'were'} imported with unresolved issues and flagged for review. These remain visible in Register Health until resolved.`);
  if (o.remaining > 0)
    lines.push(
      `${o.remaining} row${s(o.remaining)} could not be imported and ${o.remaining === 1 ? 'remains' : 'remain'} in the staging area below — fix or discard them, or start another import.`,
    );
  return lines;
}
