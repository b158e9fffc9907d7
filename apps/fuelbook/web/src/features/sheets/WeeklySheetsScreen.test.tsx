// @vitest-environment jsdom
// The weekly sheets screen inside the real document provider (local storage backend, as
// in a plain browser page), printing through the page's own print frame.
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { claimFixture, weekSheet } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import type { DieselDocument, SheetStatus } from '../../lib/model/document.ts';
import { isoWeekOf } from '../../lib/model/isoWeeks.ts';
import { today } from '../../lib/model/units.ts';
import { BROWSER_PRINTED } from './sheetPrinting.ts';
import { WeeklySheetsScreen } from './WeeklySheetsScreen.tsx';
import { loadSelectList } from '../../components/SelectField.tsx';

afterEach(() => {
  cleanup();
  document.querySelectorAll('iframe').forEach((f) => f.remove());
});

const thisWeek = () => isoWeekOf(today());
const rows = () => within(screen.getByRole('table', { name: 'Weekly sheets' })).getAllByRole('row').slice(1);
const cells = (row: HTMLElement) => within(row).getAllByRole('cell').map((c) => c.textContent);
const status = () => screen.getByRole('status').textContent;
const until = (check: () => void) => waitFor(check, { timeout: 20_000 });

function withSheets(...sheets: [string, string, SheetStatus, string?][]): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    sheets: sheets.map(([id, week, state, createdAt]) => {
      const s = weekSheet(id, week, '2026-03-02', '2026-03-08', state);
      return { ...s, createdAt: createdAt ?? s.createdAt };
    }),
  };
}

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('generating sheets', () => {
  it('generates the sheet of TA1 for the current week once, with its tank week, then reads "Already generated"', async () => {
    const page = await renderWithDocument(<WeeklySheetsScreen />, claimFixture());
    expect(screen.getByRole('combobox', { name: 'Tank' }).textContent).toContain('TA1: Main tank');
    expect((screen.getByLabelText('ISO week') as HTMLInputElement).value).toBe(thisWeek());
    fireEvent.click(screen.getByRole('button', { name: 'Generate week sheet' }));
    await until(() => expect(page.saved().sheets).toHaveLength(2));
    const sheet = page.saved().sheets[1]!;
    expect(sheet.id).toMatch(new RegExp(`^sheet-${thisWeek()}-TA1-[0-9a-z]+$`));
    expect(status()).toBe(`Generated ${sheet.id} (3 pages).`);
    expect(sheet).toMatchObject({ status: 'Generated', identity: { sheetId: `KARO-TA1-${thisWeek()}` } });
    expect(page.saved().tankWeeks.filter((w) => w.isoWeek === thisWeek())).toHaveLength(1);
    expect(cells(rows()[1]!).slice(0, 4)).toEqual([sheet.id, thisWeek(), 'Generated', '3']);
    const again = screen.getByRole('button', { name: 'Already generated' });
    expect(again).toHaveProperty('disabled', true);
    expect(again.title).toBe(`Already generated: ${sheet.id}`);
  });

  it.each([
    ['2026-W10', 'Already generated', true],
    ['2026-W11', 'Generate week sheet', false],
  ])('with week %s typed, the button reads %s', async (week, label, disabled) => {
    await renderWithDocument(<WeeklySheetsScreen />, claimFixture());
    fireEvent.change(screen.getByLabelText('ISO week'), { target: { value: week } });
    expect(screen.getByRole('button', { name: label })).toHaveProperty('disabled', disabled);
  });

  it('generates nothing for a week text the ISO week reader refuses', async () => {
    const doc = claimFixture();
    const page = await renderWithDocument(<WeeklySheetsScreen />, doc);
    fireEvent.change(screen.getByLabelText('ISO week'), { target: { value: '2026-15' } });
    fireEvent.click(screen.getByRole('button', { name: 'Generate week sheet' }));
    expect(status()).toBe('Enter the ISO week as YYYY-Www, for example 2026-W15.');
    expect(page.store().doc.sheets).toEqual(doc.sheets);
  });

  it('offers no tank and no generating when the company has no active tank', async () => {
    const doc = claimFixture();
    await renderWithDocument(<WeeklySheetsScreen />, { ...doc, tanks: doc.tanks.map((t) => ({ ...t, active: false })) });
    const select = screen.getByRole('combobox', { name: 'Tank' });
    expect(select.textContent).toContain('No tanks. Add on Tanks page');
    expect(select).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Generate week sheet' })).toHaveProperty('disabled', true);
  });
});

describe('printing', () => {
  it.each<[SheetStatus, SheetStatus]>([
    ['Generated', 'Printed'],
    ['Posted', 'Posted'],
    ['OcrReview', 'OcrReview'],
  ])('prints a %s sheet in the page\'s print frame and leaves it %s', async (from, to) => {
    const page = await renderWithDocument(<WeeklySheetsScreen />, withSheets(['sheet-a', '2026-W10', from]));
    fireEvent.click(screen.getByRole('button', { name: 'Print / PDF sheet-a' }));
    await until(() => expect(status()).toBe(BROWSER_PRINTED));
    await until(() => expect(page.saved().sheets[0]!.status).toBe(to));
    const frame = document.querySelector('iframe[title="Print preview"]') as HTMLIFrameElement;
    expect(frame.contentDocument!.title).toBe('KARO-TA1-2026-W10');
    expect(frame.contentDocument!.querySelectorAll('section.sheet-page')).toHaveLength(1);
    const button = screen.getByRole('button', { name: 'Print / PDF sheet-a' });
    expect(button.textContent).toBe('Print / PDF');
    await until(() => expect(document.activeElement).toBe(button));
  });
});

describe('overdue and duplicate sheets', () => {
  it('lists past-week sheets still out in the field or under review, not those imported or done', async () => {
    await renderWithDocument(
      <WeeklySheetsScreen />,
      withSheets(['s-review', '2026-W10', 'OcrReview'], ['s-imported', '2026-W11', 'Imported'], ['s-printed', '2026-W12', 'Printed'], ['s-posted', '2026-W13', 'Posted']),
    );
    const card = screen.getByRole('heading', { name: 'Overdue / missing capture' }).closest('section')!;
    expect(within(card).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['s-review: OcrReview', 's-printed: Printed']);
  });

  it('removes a later duplicate of a tank and week, keeping the first and every replaced sheet', async () => {
    const page = await renderWithDocument(
      <WeeklySheetsScreen />,
      withSheets(
        ['s-late', '2026-W10', 'Generated', '2026-03-03T08:00:00.000Z'],
        ['s-first', '2026-W10', 'Printed', '2026-03-02T08:00:00.000Z'],
        ['s-replaced', '2026-W10', 'Replaced', '2026-03-04T08:00:00.000Z'],
      ),
    );
    expect(screen.getByText('1 duplicate sheet for the same tank + week.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Remove duplicates' }));
    await until(() => expect(page.saved().sheets.map((s) => s.id)).toEqual(['s-first', 's-replaced']));
    expect(status()).toBe('Removed 1 duplicate sheet (same tank + week).');
    expect(screen.queryByRole('button', { name: 'Remove duplicates' })).toBeNull();
  });
});

describe('the register', () => {
  it('says when there are no sheets, and offers capture only when the shell gives the callback', async () => {
    const onCapture = vi.fn();
    await renderWithDocument(<WeeklySheetsScreen onCaptureSheet={onCapture} />, withSheets(['sheet-a', '2026-W10', 'Printed']));
    fireEvent.click(screen.getByRole('button', { name: 'Capture this sheet sheet-a' }));
    expect(onCapture).toHaveBeenCalledWith('sheet-a');
    cleanup();
    await renderWithDocument(<WeeklySheetsScreen />, { ...claimFixture(), sheets: [] });
    expect(screen.getByText('No sheets yet.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: /Capture this sheet/ })).toBeNull();
  });
});
