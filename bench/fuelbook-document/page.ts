// What the benchmark runs inside the page: the model's normalisation and the page side
// of one autosave (the change, the period summary, the stamp, and the store's save up
// to the bridge's hand-over: the serialisation and the send, both done before the call
// returns).
import { normalizeDocument } from '../../apps/fuelbook/web/src/lib/model/normalize.ts';
import { syncPeriodSummary } from '../../apps/fuelbook/web/src/lib/model/periods.ts';
import { createSampleDemoDocument } from '../../apps/fuelbook/web/src/lib/model/sampleDemo.ts';
import type { DieselDocument, LitreMovement } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { nativeDocumentStore } from '../../apps/fuelbook/web/src/providers/documentStore.ts';

// The sample company with tank issues until its JSON text reaches the size asked for.
function documentOf(bytes: number): DieselDocument {
  const doc = createSampleDemoDocument('2026-07-01T00:00:00.000Z');
  const movements: LitreMovement[] = [];
  let size = JSON.stringify(doc).length;
  while (size < bytes) {
    const n = movements.length;
    const m: LitreMovement = {
      id: `mv-${n}`, type: 'tank_issue', status: 'posted', date: '2026-07-07', litresMl: 123_456 + n, sourceAccountId: 'acc-tank1',
      destinationAccountId: n % 2 ? 'acc-tr01' : 'acc-bk01', sheetId: 'sheet-w28', sheetRowId: `row-${n}`, activityCode: 'ORCH',
      operatorCode: 'JH', memo: `Sheet BOER-TA1-2026-W28 row ${n}`, createdAt: '2026-07-07T08:00:00.000Z', postedAt: '2026-07-07T08:00:00.000Z',
    };
    movements.push(m);
    size += JSON.stringify(m).length + 1;
  }
  return { ...doc, movements };
}

const median = (xs: number[]) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

export async function measure(megabytes: number, runs: number) {
  const stored = JSON.parse(JSON.stringify(documentOf(megabytes * 1_000_000)));
  const normalise: number[] = [];
  let doc = normalizeDocument(stored);
  for (let i = 0; i < runs; i++) {
    const t = performance.now();
    doc = normalizeDocument(stored);
    normalise.push(performance.now() - t);
  }
  const store = nativeDocumentStore();
  const autosave: number[] = [];
  const change: number[] = [];
  const serialise: number[] = [];
  for (let i = 0; i < runs; i++) {
    const t = performance.now();
    // A change as a screen makes one: a new movement and the business renamed.
    const movements = [...doc.movements, { ...doc.movements[doc.movements.length - 1]!, id: `mv-new-${i}` }];
    const changed = syncPeriodSummary({ ...doc, movements, business: { ...doc.business, name: `Tolvar ${i}` } });
    const stamped = { ...changed, updatedAt: new Date().toISOString() };
    const t1 = performance.now();
    // The store's save up to its hand-over: the argument text and the bridge's send,
    // both before the call returns its promise.
    const reply = store.saveDocument('bench', stamped, 0, true).catch(() => null);
    const t2 = performance.now();
    change.push(t1 - t);
    autosave.push(t2 - t);
    await reply;
    // The serialisation alone, for comparison with the whole send.
    const t3 = performance.now();
    JSON.stringify(stamped);
    serialise.push(performance.now() - t3);
    doc = stamped;
  }
  return {
    megabytes, bytes: JSON.stringify(doc).length, normaliseMs: median(normalise), changeMs: median(change), serialiseMs: median(serialise),
    autosaveMs: median(autosave), worstAutosaveMs: Math.max(...autosave),
  };
}

/** One line of figures against the budget. */
export function report(r: Awaited<ReturnType<typeof measure>>): string {
  return `${r.megabytes} MB document (${(r.bytes / 1e6).toFixed(1)} MB of JSON): normalizeDocument ${r.normaliseMs.toFixed(0)} ms; ` +
    `autosave page side ${r.autosaveMs.toFixed(0)} ms (worst ${r.worstAutosaveMs.toFixed(0)} ms)` +
    `${r.megabytes === 10 ? ` against 150 ms: ${r.autosaveMs < 150 ? 'met' : 'NOT met'}` : ''}; ` +
    `change and period sync ${r.changeMs.toFixed(1)} ms, serialisation alone ${r.serialiseMs.toFixed(0)} ms, ` +
    `the rest the bridge's hand-over`;
}
