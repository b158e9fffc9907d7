// What the client setup form holds while a client is being created.
import type { VatClient } from '../store/records.ts';

export interface SetupValue {
  clientName: string;
  vatNumber: string;
  financialYearEndMonth: number;
  financialYear: number;
  periodType: VatClient['periodType'];
}

export const emptySetupValue = (): SetupValue => ({
  clientName: '',
  vatNumber: '',
  financialYearEndMonth: 2,
  financialYear: new Date().getFullYear(),
  periodType: 'monthly',
});

