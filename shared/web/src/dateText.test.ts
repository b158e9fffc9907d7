import { describe, expect, it } from 'vitest';
import { readDateText, type DateReading } from './dateText.ts';

const date = (d: string): DateReading => ({ kind: 'date', date: d });
const unreadable: DateReading = { kind: 'unreadable' };

describe('readDateText', () => {
  it.each<[string, DateReading]>([
    ['15/04/2026', date('2026-04-15')],
    ['15-04-2026', date('2026-04-15')],
    ['2026-04-15', date('2026-04-15')],
    ['15 Apr 2026', date('2026-04-15')],
    ['15 April 2026', date('2026-04-15')],
    ['15 april 2026', date('2026-04-15')],
    ['5/4/2026', date('2026-04-05')],
    [' 29/02/2024 ', date('2024-02-29')],
    ['', { kind: 'blank' }],
    ['04/15/2026', unreadable],
    ['29/02/2023', unreadable],
    ['31 Apr 2026', unreadable],
    ['15 Aprl 2026', unreadable],
    ['15/04/26', unreadable],
    ['15.04.2026', unreadable],
    ['2026/04/15', unreadable],
    ['today', unreadable],
    ['01/01/2101', unreadable],
  ])('%j reads as %j', (text, expected) => expect(readDateText(text)).toEqual(expected));
});
