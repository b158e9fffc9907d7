// leasedesk's lease import through its test host, as any caller of the page may
// use it: the template's bytes imported unchanged, the same file refused the
// second time, and a file that is no workbook refused; the register on disk read
// back after each step.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { readJson, startLeasedeskOn, type Host } from '../lib/leasedesk';

describe('leasedesk test host: lease import', () => {
  const dataDir = freshDir('leasedesk-import');
  let host: Host;
  let company = '';
  beforeAll(async () => {
    const outcome = await startLeasedeskOn(dataDir);
    if (!('host' in outcome)) throw new Error(`leasedesk-testhost ended: ${outcome.exitCode} ${outcome.output}`);
    host = outcome.host;
    const companies = await host.invoke('get_companies');
    company = companies.value.activeCompanyId;
  });
  afterAll(async () => {
    await host?.stop();
  });

  it('imports the template as it stands, once', async () => {
    const template = await host.invoke('generate_lease_import_template');
    expect(template.ok).toBe(true);
    const bytes: number[] = template.value;
    expect(bytes.slice(0, 2)).toEqual([0x50, 0x4b]);

    const imported = await host.invoke('import_leases', { request: { activeCompanyId: company, xlsxContent: bytes } });
    expect(imported.ok).toBe(true);
    expect(imported.value.importedCount).toBe(1);
    expect(Object.keys(imported.value)).toEqual(['importedCount', 'warnings', 'portfolio']);
    const stored = readJson(dataDir, 'lease_register.json').leases;
    expect(stored.map((l: any) => l.input.contract.leaseNumber)).toEqual(['LEASE-001']);
    expect(imported.value.portfolio.leases[0].id).toBe(stored[0].id);
    const log = readJson(dataDir, 'tolvar_workspace.json').auditLog;
    expect(log.at(-1)).toMatchObject({
      actionType: 'createLease',
      targetId: stored[0].id,
      description: 'Imported lease LEASE-001 \u2014 liability 450000.00, ROU 440000.00 at 2026-06-30',
    });

    const registerBefore = readFileSync(join(dataDir, 'lease_register.json'), 'utf8');
    expect(await host.invoke('import_leases', { request: { activeCompanyId: company, xlsxContent: bytes } })).toEqual({
      ok: false,
      error: 'Row 2: Lease number already exists',
    });
    expect(
      await host.invoke('import_leases', { request: { activeCompanyId: company, xlsxContent: [1, 2, 3] } }),
    ).toEqual({
      ok: false,
      error: 'Cannot read Excel file: the file is not an .xlsx workbook (it is not a zip package).',
    });
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).toBe(registerBefore);
  });
});
