import { afterEach, describe, expect, it } from 'vitest';
import { call, commandUnavailableMessage } from './commands.ts';

afterEach(() => {
  delete window.__TOLVAR__;
});

function shellAnswering(answer: (command: string, args: unknown) => Promise<unknown>) {
  const sent: Array<[string, unknown]> = [];
  window.__TOLVAR__ = {
    kind: 'testhost',
    invoke: (command, args) => {
      sent.push([command, args]);
      return answer(command, args);
    },
  };
  return sent;
}

describe('call', () => {
  it.each([
    ['get_companies', undefined],
    ['create_company', { name: 'Acme', framework: 'fullIfrs', financialYearEndMonth: 2 }],
    ['export_lease_case_csv', { activeCompanyId: 'c1', leaseId: 'l1' }],
  ] as const)('outside the desktop program refuses %s with its own text and sends nothing', async (command, args) => {
    await expect((call as (c: string, a?: object) => Promise<unknown>)(command, args)).rejects.toBe(commandUnavailableMessage(command));
    expect(commandUnavailableMessage(command)).toBe(`The command ${command} can only run inside the Tolvar Leasedesk desktop program.`);
  });

  it('hands the name and the one argument object to the shell, an empty object when there is none', async () => {
    const sent = shellAnswering(async () => 'reply');
    await expect(call('get_leases')).resolves.toBe('reply');
    await call('set_active_company', { id: 'c2' });
    await call('delete_lease_with_archive', { leaseId: 'l1', activeCompanyId: 'c1' });
    expect(sent).toEqual([
      ['get_leases', {}],
      ['set_active_company', { id: 'c2' }],
      ['delete_lease_with_archive', { leaseId: 'l1', activeCompanyId: 'c1' }],
    ]);
  });

  it.each([
    ['a sentence', 'Cannot write file: disk full'],
    ['an object', { code: 'portfolioReportingBlocked', message: 'Blocked.' }],
  ])('rejects with %s exactly as the command gave it', async (_, error) => {
    shellAnswering(() => Promise.reject(error));
    await expect(call('generate_consolidated_disclosure', { request: { companyId: 'c1', reportingDate: '2026-02-28' } })).rejects.toBe(error);
  });
});
