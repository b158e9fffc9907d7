// The ledger of scrubber's export benches: rows of ten cells naming 200 companies, 200
// people and 100 bank accounts, and the vault that approves all 500.
import type ExcelJS from 'exceljs';
import { addManualMapping } from '../../apps/scrubber/web/src/vault/decisions.ts';
import { newMappingVault } from '../../apps/scrubber/web/src/vault/mappingVault.ts';

export const LEDGER_HEADINGS = ['Client', 'Account', 'Description', 'Amount', 'Date', 'Prepared by', 'Reference', 'Bank account', 'Code', 'Notes'];

const companies = Array.from({ length: 200 }, (_, i) => `Voorbeeld ${i} Holdings (Pty) Ltd`);
const people = Array.from({ length: 200 }, (_, i) => `Pieter${i} Smit`);
const accounts = Array.from({ length: 100 }, (_, i) => String(6_200_000_000 + i * 7919));

export function vaultOf500() {
  const vault = newMappingVault('bench', 'Bench export', '0.2.1');
  for (const c of companies) addManualMapping(vault, c, 'Client');
  for (const p of people) addManualMapping(vault, p, 'Person');
  for (const a of accounts) addManualMapping(vault, a, 'BankAccount');
  return vault;
}

export function ledgerRow(r: number): ExcelJS.CellValue[] {
  return [
    companies[r % 200],
    `4000/${String(r % 1000).padStart(3, '0')}`,
    r % 7 === 0 ? 'Bank charges' : 'Sundry expenses',
    (r * 37.5) % 100_000,
    new Date(Date.UTC(2026, r % 12, 1 + (r % 28))),
    people[r % 200],
    `INV-${String(r).padStart(6, '0')}`,
    Number(accounts[r % 100]),
    r % 3 === 0 ? 'AB' : 'Posted',
    r % 50 === 0 ? `Paid ${companies[(r * 7) % 200]} for ${people[(r * 3) % 200]}` : 'ok',
  ];
}
