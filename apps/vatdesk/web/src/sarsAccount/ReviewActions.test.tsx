// @vitest-environment jsdom
// The review area drawn for every statement state: which actions it offers and the hints
// it gives, with a transaction selected.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { acceptVatsaStatement, createVatsaStatement, recordClassificationReview, rejectVatsaStatement, supersedeVatsaStatement } from '../statement/evidence.ts';
import { modelOf } from '../statement/testing/models.ts';
import { balancedStatement } from '../statement/testing/statementPdf.ts';
import type { VatsaModel, VatsaStatement } from '../statement/types.ts';
import { ReviewActions } from './ReviewActions.tsx';

afterEach(cleanup);

const AT = '2024-07-01T09:00:00.000Z';
const by = { actionBy: 'Thandi Mokoena', reason: 'Agreed', actionAt: AT };
let model: VatsaModel;
beforeAll(async () => {
  model = await modelOf(balancedStatement());
}, 60_000);

function states(): Record<string, VatsaStatement> {
  const ready = createVatsaStatement(model, { id: 'st-1', importedBy: 'Importer', importedAt: AT });
  const manual = structuredClone(model);
  manual.transactions[1]!.classificationStatus = 'unresolved';
  const broken = structuredClone(model);
  broken.transactions[0]!.rawRow.accountBalance = { raw: '1.00', cents: 100, printedSign: 'positive' };
  const accepted = acceptVatsaStatement(ready, by);
  const first = model.transactions[0]!.id;
  return {
    ready,
    manual: createVatsaStatement(manual, { id: 'st-1', importedBy: 'Importer', importedAt: AT }),
    laterRejected: recordClassificationReview(ready, first, { confirmedType: 'return', confirmedStream: 'diesel', confirmedTaxPeriod: '202402', ...by }),
    importRejected: createVatsaStatement(broken, { id: 'st-1', importedBy: 'Importer', importedAt: AT }),
    reviewerRejected: rejectVatsaStatement(ready, by),
    accepted,
    superseded: supersedeVatsaStatement(accepted, { ...by, supersededByStatementId: 'st-2' }),
  };
}

const RESOLVE = 'Resolve the validation findings in Evidence detail before accepting this evidence set.';
const UNAVAILABLE = 'Acceptance is unavailable for this statement status.';

describe('review actions by statement state', () => {
  it.each([
    // state, [confirm, accept, reject, supersede] disabled, acceptance hint
    ['ready', [false, false, false, false], null],
    ['manual', [false, false, false, false], RESOLVE],
    ['laterRejected', [false, false, false, false], RESOLVE],
    ['importRejected', [true, true, true, true], RESOLVE],
    ['reviewerRejected', [true, true, true, true], UNAVAILABLE],
    ['accepted', [true, true, true, false], 'This evidence set has already been accepted.'],
    ['superseded', [true, true, true, true], UNAVAILABLE],
  ] as const)('%s', (state, disabled, hint) => {
    const statement = states()[state]!;
    render(
      <ReviewActions
        statements={[statement]}
        statement={statement}
        transaction={statement.model.transactions[0]!}
        preparer=""
        reason=""
        replacement=""
        form={{ type: 'return', stream: 'vat', taxPeriod: '202402' }}
        onPreparer={() => undefined}
        onReason={() => undefined}
        onReplacement={() => undefined}
        onForm={() => undefined}
        onClassify={() => undefined}
        onAccept={() => undefined}
        onReject={() => undefined}
        onSupersede={() => undefined}
      />,
    );
    const buttons = ['Confirm classification', 'Accept evidence set', 'Reject statement', 'Supersede statement'].map(
      (name) => (screen.getByRole('button', { name }) as HTMLButtonElement).disabled,
    );
    expect(buttons).toEqual(disabled);
    for (const text of [RESOLVE, UNAVAILABLE, 'This evidence set has already been accepted.']) {
      expect(screen.queryByText(text) !== null).toBe(text === hint);
    }
    expect(screen.queryByText('Classification confirmation is unavailable for this statement status.') !== null).toBe(disabled[0]);
    expect(screen.queryByText('Supersession is unavailable for this statement status.') !== null).toBe(disabled[3]);
  });
});
