// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { claimFixture, withIssue } from '../../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../../lib/claim/testing/pageHarness.tsx';
import type { DieselDocument } from '../../../lib/model/document.ts';
import { useDocument } from '../../../providers/DocumentProvider.tsx';
import { ACCEPT_TICK, CheckInCard, LOCKED_NOTICE, OPEN_NOTICE, REOPENED } from './CheckInCard.tsx';
import { DIP_RANGE_ERROR } from './checkInCardModel.ts';

afterEach(cleanup);

function Card({ importedClosingLitres, readOnly }: { importedClosingLitres?: number | null; readOnly?: boolean }) {
  const { doc, updateDoc } = useDocument();
  const sheet = doc.sheets.find((s) => s.id === 'sheet-w10')!;
  return <CheckInCard sheet={sheet} doc={doc} updateDoc={updateDoc} importedClosingLitres={importedClosingLitres} readOnly={readOnly} />;
}

const company = () => withIssue(claimFixture(), { id: 'mv-issue-1', litresMl: 300_000 }); // expected closing 1 700 L

const dipBox = () => screen.getByLabelText('Physical closing dip (L)') as HTMLInputElement;
const acceptButton = () => screen.getByRole('button', { name: /Accept closing dip|Reconfirm and replace adjustment/ }) as HTMLButtonElement;
const figure = (label: string) => document.querySelector(`[data-figure="${label}"]`)?.textContent;
const message = () => document.querySelector('[data-check-in-message]')?.textContent;
const nbsp = (text: string) => text.replace(/(\d) (?=\d)/g, '$1\u00a0');
const postedVariances = (doc: DieselDocument) => doc.movements.filter((m) => m.type === 'variance' && m.status === 'posted');

describe('the week check-in card', () => {
  it('previews a typed dip, accepts it once, replaces it and reopens the week', async () => {
    const page = await renderWithDocument(<Card />, company());
    expect(screen.getByText(OPEN_NOTICE)).toBeTruthy();
    expect(acceptButton().disabled).toBe(true);

    fireEvent.change(dipBox(), { target: { value: '1 695' } });
    expect(document.querySelector('[data-check-in-status]')!.textContent).toBe('Awaiting dip');
    expect(figure('Expected closing')).toBe(nbsp('1 700 L'));
    expect(figure('Signed raw variance')).toBe('-5 L');
    expect(document.querySelector('[data-check-in-sentence]')!.textContent).toBe(
      '5 L will be recorded as an unexplained shortage and excluded from the claim. The stock adjustment posts tank → unexplained variance.');
    expect(acceptButton().disabled).toBe(true);
    fireEvent.click(screen.getByLabelText(ACCEPT_TICK));
    fireEvent.click(acceptButton());
    await waitFor(() => expect(message()).toBe('Shortage recorded. The accepted dip and litre movement audit trail are saved.'));
    expect(postedVariances(page.store().doc)).toEqual([expect.objectContaining({ litresMl: 5_000, sourceAccountId: 'acc-tank-1', destinationAccountId: 'acc-unexplained' })]);
    expect(page.store().doc.exceptions).toEqual([expect.objectContaining({ status: 'Open', title: 'Accepted tank shortage', relatedSheetId: 'sheet-w10' })]);
    expect(page.store().doc.tankWeeks[0]).toMatchObject({ acceptedClosingMl: 1_695_000, acceptedBy: 'AB' });
    expect(figure('Current accepted status')).toBe('Shortage recorded');
    expect(figure('Posted variance adjustment')).toBe('-5 L');
    expect(figure('Accepted final ledger close')).toBe(nbsp('1 695 L'));
    await waitFor(() => expect(page.saved().tankWeeks[0].acceptedClosingMl).toBe(1_695_000));

    expect(dipBox().value).toBe('1695');
    fireEvent.click(screen.getByLabelText(ACCEPT_TICK));
    fireEvent.click(acceptButton());
    expect(message()).toBe('Shortage recorded. Nothing changed.');

    fireEvent.change(dipBox(), { target: { value: '1 692,5' } });
    expect(acceptButton().textContent).toBe('Reconfirm and replace adjustment');
    expect(acceptButton().disabled).toBe(true);
    fireEvent.click(screen.getByLabelText(ACCEPT_TICK));
    fireEvent.click(acceptButton());
    await waitFor(() => expect(postedVariances(page.store().doc)).toEqual([expect.objectContaining({ litresMl: 7_500 })]));
    expect(page.store().doc.exceptions.map((e) => e.status)).toEqual(['Corrected', 'Open']);

    fireEvent.click(screen.getByRole('button', { name: 'Reopen accepted tank week' }));
    expect(screen.getByText('Reopening reverses the current adjustment and clears the accepted dip.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Confirm reopen' }));
    await waitFor(() => expect(message()).toBe(REOPENED));
    expect(postedVariances(page.store().doc)).toEqual([]);
    expect(page.store().doc.tankWeeks[0].acceptedClosingMl).toBeNull();
    expect(page.store().doc.sheets[0].closeBlock.physicalClosingLitres).toBeNull();
    expect(dipBox().value).toBe('');
    expect(document.querySelector('[data-check-in-accepted]')).toBeNull();
  });

  it.each([
    ['text that is no figure', 'abc'],
    ['more than the limit', '10 000 000,5'],
    ['a negative dip', '-5'],
  ])('refuses %s with the range message', async (_why, typed) => {
    await renderWithDocument(<Card />, company());
    fireEvent.change(dipBox(), { target: { value: typed } });
    expect(screen.getByRole('alert').textContent).toBe(DIP_RANGE_ERROR);
    expect(DIP_RANGE_ERROR).toBe('Enter a physical dip from 0 to 10\u00a0000\u00a0000 L.');
    expect(acceptButton().disabled).toBe(true);
  });

  it('accepts a balanced dip without a tick, and shows the refusal of a later accepted week', async () => {
    const doc = company();
    const later = {
      ...doc,
      tankWeeks: [...doc.tankWeeks, { ...doc.tankWeeks[0], id: 'tw-w11', isoWeek: '2026-W11', weekStart: '2026-03-09', weekEnd: '2026-03-15', acceptedClosingMl: 1_000_000, physicalClosingMl: 1_000_000 }],
    };
    const page = await renderWithDocument(<Card />, later);
    fireEvent.change(dipBox(), { target: { value: '1700' } });
    expect(document.querySelector('[data-check-in-sentence]')!.textContent).toBe('No variance adjustment is required.');
    expect(screen.queryByLabelText(ACCEPT_TICK)).toBeNull();
    fireEvent.click(acceptButton());
    expect(screen.getByRole('alert').textContent).toBe('Reopen later accepted weeks first so tank openings stay continuous.');
    expect(page.store().doc.tankWeeks[0].acceptedClosingMl).toBeNull();
  });

  it('clears the tick when a movement of the week changes', async () => {
    const page = await renderWithDocument(<Card />, company());
    fireEvent.change(dipBox(), { target: { value: '1 690' } });
    fireEvent.click(screen.getByLabelText(ACCEPT_TICK));
    expect(acceptButton().disabled).toBe(false);
    act(() => page.store().updateDoc((d) => withIssue(d, { id: 'mv-issue-2', litresMl: 10_000 })));
    await waitFor(() => expect(figure('Expected closing')).toBe(nbsp('1 690 L')));
    expect(document.querySelector('[data-check-in-sentence]')!.textContent).toBe('No variance adjustment is required.');
    fireEvent.change(dipBox(), { target: { value: '1 685' } });
    expect((screen.getByLabelText(ACCEPT_TICK) as HTMLInputElement).checked).toBe(false);
    expect(acceptButton().disabled).toBe(true);
  });

  it('records the signature and clears the acknowledgement of the sheet\'s active import run only', async () => {
    const ack = { statement: 'x', reviewer: 'AB', acknowledgedAt: '2026-03-09T08:00:00.000Z', reviewedDraftFingerprint: 'f' };
    const doc = {
      ...company(),
      weeklyPdfImports: [
        { id: 'pdf-1', sheetId: 'sheet-w10', acknowledgement: ack },
        { id: 'pdf-0', sheetId: 'sheet-w10', supersededByRunId: 'pdf-1', acknowledgement: ack },
        { id: 'pdf-2', sheetId: 'sheet-other', acknowledgement: ack },
      ],
    };
    const page = await renderWithDocument(<Card />, doc);
    const signed = screen.getByLabelText('Was the sheet signed by the foreman?') as HTMLInputElement;
    expect(signed.checked).toBe(true);
    fireEvent.click(signed);
    await waitFor(() => expect(page.store().doc.sheets[0].closeBlock.foremanSignaturePresent).toBe(false));
    expect(page.store().doc.weeklyPdfImports.map((r) => 'acknowledgement' in r)).toEqual([false, true, true]);
  });

  it('offers the imported reading for the preview without accepting it', async () => {
    const page = await renderWithDocument(<Card importedClosingLitres={1695.5} />, company());
    expect(document.querySelector('[data-imported-suggestion]')!.textContent).toContain(`Imported suggestion — not accepted: ${nbsp('1 695,5 L')}`);
    fireEvent.click(screen.getByRole('button', { name: 'Use in preview' }));
    expect(dipBox().value).toBe('1695,5');
    expect(figure('Signed raw variance')).toBe('-4,5 L');
    expect(page.store().doc.tankWeeks[0].acceptedClosingMl).toBeNull();
  });

  it('sets up the tank week of a sheet that has none only when the dip is accepted', async () => {
    const doc = { ...company(), tankWeeks: [] };
    const page = await renderWithDocument(<Card />, doc);
    fireEvent.change(dipBox(), { target: { value: '1700' } });
    expect(figure('Opening')).toBe('0 L');
    expect(page.store().doc.tankWeeks).toEqual([]);
    fireEvent.click(acceptButton());
    await waitFor(() => expect(message()).toBe('Balanced. The accepted dip and litre movement audit trail are saved.'));
    expect(page.store().doc.tankWeeks).toEqual([expect.objectContaining({ id: 'tw-sheet-w10', acceptedClosingMl: 1_700_000 })]);
  });

  it.each([
    ['a locked covering period', (d: DieselDocument) => ({ ...d, periods: d.periods.map((p) => ({ ...p, status: 'Locked' as const })) }), false, LOCKED_NOTICE],
    ['an import in progress', (d: DieselDocument) => d, true, OPEN_NOTICE],
  ])('is read-only during %s', async (_why, prepare, readOnly, notice) => {
    await renderWithDocument(<Card readOnly={readOnly} importedClosingLitres={1690} />, prepare(company()));
    expect(screen.getByText(notice)).toBeTruthy();
    expect(dipBox().disabled).toBe(true);
    expect((screen.getByLabelText('Was the sheet signed by the foreman?') as HTMLInputElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Use in preview' }) as HTMLButtonElement).disabled).toBe(true);
    expect(acceptButton().disabled).toBe(true);
  });
});
