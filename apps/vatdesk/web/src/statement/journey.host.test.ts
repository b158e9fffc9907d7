// @vitest-environment node
// A statement taken the way a preparer takes it: read from a generated PDF, modelled,
// accepted by a named preparer, controlled at the year end to complete, saved with the
// store through the real commands, loaded again, and exported; the working paper opened
// in openpyxl shows the statement's rows and the final supported amount.
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { exportVatWorkbook, loadVatWorkbook, saveVatWorkbook } from '../store/calls.ts';
import { createVatClient, createVatWorkbookStore } from '../store/factories.ts';
import { acceptVatsaStatement, createVatsaStatement } from './evidence.ts';
import { buildVatsaModel } from './model.ts';
import { readVatsaStatement } from './reader.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { complexStatement, statementPdf } from './testing/statementPdf.ts';
import { createDefaultYearEndControl, evaluateYearEndControl } from './yearEnd.ts';

let host: Testhost;
beforeAll(async () => {
  host = await startTesthost('vatdesk');
  bridgeToTesthost(host);
}, 60_000);
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});

it('reads, accepts and controls a statement to complete, and exports it in the working paper', async () => {
  const read = await readVatsaStatement(await statementPdf(complexStatement()), 'VATSA 2024.pdf', loadNodePdfjs);
  if (read.outcome !== 'extracted') throw new Error(read.message);
  const at = '2024-07-01T09:00:00.000Z';
  const imported = createVatsaStatement(buildVatsaModel(read.document), { id: 'st-2024', importedBy: 'Lerato Dube', importedAt: at });
  expect(imported.reviewStatus).toBe('ready_for_user_review');
  const accepted = acceptVatsaStatement(imported, { actionBy: 'Lerato Dube', reason: 'Agreed to the returns filed', actionAt: at });

  // Financial year ending April 2024: the reporting date is 2024-04-30.
  const client = createVatClient({ clientName: 'Karoo Diesel (Pty) Ltd', vatNumber: '4123456789', financialYear: 2024, financialYearEndMonth: 4, periodType: 'custom', periods: [] });
  const control = {
    ...createDefaultYearEndControl(client, accepted.id),
    booksVatControlBalanceCents: 65000,
    booksBalanceSignConvention: 'inverse_of_sars_raw' as const,
    accountingPresentation: 'asset_receivable' as const,
    preparedBy: 'Lerato Dube',
    preparedAt: at,
  };
  expect(control.reportingDate).toBe('2024-04-30');
  const result = evaluateYearEndControl(accepted, control);
  expect([result.status, result.finalSupportedAmountCents, result.accountingPresentationLabel]).toEqual(['complete', 65000, 'VAT asset / receivable']);

  client.sarsAccountEvidence = { schemaVersion: 1, activeStatementId: accepted.id, statements: [accepted], yearEndControls: [control] };
  const store = { ...createVatWorkbookStore(), clients: [client], activeClientId: client.id };
  await saveVatWorkbook(store);
  const loaded = (await loadVatWorkbook()).store!;
  expect(loaded.clients[0]!.sarsAccountEvidence).toEqual(JSON.parse(JSON.stringify(client.sarsAccountEvidence)));

  const folder = freshDir('vatdesk-journey');
  const target = join(folder, 'paper.xlsx');
  await host.queueDialogAnswers([target]);
  expect(await exportVatWorkbook(loaded.clients[0]!)).toBe(target);
  const script = `
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['SARS Account (VATSA)']
rows = [[c.value for c in r] for r in ws.iter_rows(min_row=2)]
print(json.dumps({'sheets': len(wb.sheetnames),
  'transactions': [[r[4], r[5], r[28], r[10], r[14]] for r in rows if r[0] == 'Transactions'],
  'final': [[r[16], r[18], r[19]] for r in rows if r[0] == 'Year-end output' and r[8] == 'Final supported amount']}))
`;
  const paper = JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, target], { encoding: 'utf8' }));
  expect(paper.sheets).toBe(9);
  expect(paper.transactions).toEqual([
    [1, 1, 'RETURN 202402 FOR PERIOD 202402', 1500, 1500],
    [1, 2, 'PAYMENT RECEIVED', -1500, 0],
    [1, 3, 'PENALTY LATE PAYMENT', 150, 150],
    [2, 1, 'REFUND DIESEL 202403', -800, -800],
    [2, 2, 'INTEREST ON REFUND', -12.34, -812.34],
  ]);
  expect(paper.final).toEqual([[650, 'Complete', 'VAT asset / receivable']]);
  rmSync(folder, { recursive: true, force: true });
}, 60_000);
