// Registers and configurations written straight into a test host's data folder.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const today = () => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
};

export function acceptedConfig(dataDir: string): void {
  writeFileSync(
    join(dataDir, 'app_config.json'),
    JSON.stringify({ theme: 'light', totalRegistersCreated: 0, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
  );
}

export function writeRegister(dataDir: string, stem: string, companyName: string, assets: object[], extra: object = {}): string {
  const clients = join(dataDir, 'clients');
  mkdirSync(clients, { recursive: true });
  const path = join(clients, `${stem}.json`);
  writeFileSync(
    path,
    JSON.stringify({
      schemaVersion: 2,
      fyEndMonth: 2,
      taxRate: 27,
      registerSettings: {
        companyName,
        responsiblePerson: '',
        isFarmingEntity: false,
        depreciationConvention: 'Monthly',
        defaultDepreciationMethod: 'StraightLine',
        financialYearEnd: 2,
        takeOnTaxDeferralElectedOn: null,
      },
      assets,
      registerAuditLog: [],
      ...extra,
    }),
  );
  return path;
}

export const computer = (code: string, extra: object = {}) => ({
  code,
  name: `Laptop ${code}`,
  assetClass: 'Computer',
  purchaseDate: '2024-04-01',
  cost: 12000,
  residualValue: 0,
  usefulLife: 3,
  taxTreatment: 'Section 11(e) wear-and-tear',
  taxPeriod: 3,
  origin: 'manual',
  ...extra,
});
