import { act, cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { commandUnavailableMessage } from '../commands.ts';
import { CompanyProvider, useCompany, type CompanyContextValue } from './CompanyProvider.tsx';

afterEach(cleanup);

function Probe({ seen }: { seen: { current: CompanyContextValue | null } }) {
  seen.current = useCompany();
  return null;
}

describe('CompanyProvider in a plain browser', () => {
  it('ends loading with the unavailable text and refuses changes without calling anything', async () => {
    const seen: { current: CompanyContextValue | null } = { current: null };
    let changes = 0;
    render(
      <CompanyProvider onActiveCompanyChange={() => changes++}>
        <Probe seen={seen} />
      </CompanyProvider>,
    );
    await waitFor(() => expect(seen.current?.isLoading).toBe(false));
    expect(seen.current!.isDesktop).toBe(false);
    expect(seen.current!.error).toBe(commandUnavailableMessage('get_companies'));
    expect(commandUnavailableMessage('create_company')).toContain('create_company');
    await act(async () => {
      await expect(seen.current!.createCompany('Acme', 'fullIfrs', 2)).rejects.toBe(commandUnavailableMessage('create_company'));
    });
    expect(changes).toBe(0);
    expect(seen.current!.canCreateCompany).toBe(true);
  });

  it('is refused outside the provider', () => {
    const seen: { current: CompanyContextValue | null } = { current: null };
    expect(() => render(<Probe seen={seen} />)).toThrow('useCompany must be used within CompanyProvider');
  });
});
