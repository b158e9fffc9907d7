// leasedesk's exports and archived deletions through the test host, with the save
// dialog answered from the host's queue: the lease case CSV, the audit trail CSV, and
// deleting a lease or a company only after its archive is written; a cancel or an
// archive that cannot be written changes nothing.
import { readFileSync, writeFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { readJson, startLeasedeskOn, type Host } from '../lib/leasedesk';

const BOM = '\uFEFF';

function leaseInput(leaseNumber: string) {
  return {
    framework: 'fullIfrs',
    contract: {
      leaseNumber,
      provider: 'Cape Office Parks (Pty) Ltd',
      startDate: '2025-01-01',
      contractEndDate: '2027-12-31',
      assetValue: 450000,
    },
    financial: {
      borrowingRatePercent: 11.25,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 15000,
      rateSource: 'incrementalBorrowing',
    },
    modifications: [],
  };
}

async function value(host: Host, command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

describe('leasedesk test host: exports and archived deletions', () => {
  const dataDir = freshDir('leasedesk-exports');
  const outDir = freshDir('leasedesk-exports-out');
  let host: Host;
  let active = '';
  let second = '';
  let guardedLease = '';

  const storeFiles = () =>
    readFileSync(join(dataDir, 'lease_register.json'), 'utf8') + readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8');
  const registerIds = () => readJson(dataDir, 'lease_register.json').leases.map((l: any) => l.id);

  beforeAll(async () => {
    const outcome = await startLeasedeskOn(dataDir);
    if (!('host' in outcome)) throw new Error(`leasedesk-testhost ended: ${outcome.exitCode} ${outcome.output}`);
    host = outcome.host;
    active = (await value(host, 'get_companies')).activeCompanyId;
    const view = await value(host, 'save_lease', { request: { id: null, activeCompanyId: active, input: leaseInput('=LS-1') } });
    guardedLease = view.leases[0].id;
    await value(host, 'save_lease', { request: { id: null, activeCompanyId: active, input: leaseInput('LS-2') } });
    second = (await value(host, 'create_company', { name: 'Second Co', framework: 'fullIfrs', financialYearEndMonth: 2 })).id;
    await value(host, 'save_lease', { request: { id: null, activeCompanyId: second, input: leaseInput('S-1') } });
    await value(host, 'set_active_company', { id: active });
  });
  afterAll(async () => {
    await host?.stop();
    rmSync(dataDir, { recursive: true, force: true });
    rmSync(outDir, { recursive: true, force: true });
  });

  it('exports the case CSV of a verified lease with its lease number guarded', async () => {
    const path = join(outDir, 'case.csv');
    await host.queueDialogAnswers([path]);
    expect(await value(host, 'export_lease_case_csv', { activeCompanyId: active, leaseId: guardedLease })).toEqual({
      status: 'saved',
      path,
      blockReason: null,
      readinessCode: 'verifiedCurrent',
      message: null,
    });
    const text = readFileSync(path, 'utf8');
    expect(text.startsWith(`${BOM}LEASE EXPORT BUNDLE v1\r\nLEASE DETAILS\r\nField,Value\r\nLease ID,${guardedLease}\r\n`)).toBe(true);
    expect(text).toContain("\r\nLease number,'=LS-1\r\n");
    expect(text.endsWith('\r\n')).toBe(false);
  });

  it('guards the audit trail CSV the page sends', async () => {
    const path = join(outDir, 'trail.csv');
    await host.queueDialogAnswers([path, null]);
    const contents = 'Date,Lease Reference,Event Type,Actor\r\n"14 Dec 2026, 10:15",=LS-1,INITIAL_MEASUREMENT,User';
    expect(await value(host, 'export_audit_trail_csv', { contents, suggestedName: 'Audit_Trail.csv' })).toBe(path);
    expect(readFileSync(path, 'utf8')).toBe(
      `${BOM}Date,Lease Reference,Event Type,Actor\r\n"14 Dec 2026, 10:15",'=LS-1,INITIAL_MEASUREMENT,User`,
    );
    expect(await value(host, 'export_audit_trail_csv', { contents })).toBe(null);
  });

  it('a cancelled dialog or an archive that cannot be written removes nothing', async () => {
    const before = storeFiles();
    await host.queueDialogAnswers([null, null]);
    const cancelled = { ok: false, error: 'Deletion aborted: Archive not saved.' };
    expect(await host.invoke('delete_lease_with_archive', { leaseId: guardedLease, activeCompanyId: active })).toEqual(cancelled);
    expect(await host.invoke('delete_entity_with_archive', { entityId: second })).toEqual(cancelled);

    // A place where no file can be made: the archive fails before anything is removed.
    const blocker = join(outDir, 'not-a-folder');
    writeFileSync(blocker, 'x');
    await host.queueDialogAnswers([join(blocker, 'archive.csv'), join(blocker, 'entity.csv')]);
    const failedLease = await host.invoke('delete_lease_with_archive', { leaseId: guardedLease, activeCompanyId: active });
    expect(failedLease.ok).toBe(false);
    expect(failedLease.error).toMatch(/^Cannot write archive CSV: Cannot create directory: /);
    const failedEntity = await host.invoke('delete_entity_with_archive', { entityId: second });
    expect(failedEntity.error).toMatch(/^Cannot write archive CSV: /);
    expect(storeFiles()).toBe(before);
  });

  it('deletes a lease after writing its archive, with its audit event', async () => {
    const path = join(outDir, 'Archive_LS-1.csv');
    await host.queueDialogAnswers([path]);
    const reply = await value(host, 'delete_lease_with_archive', { leaseId: guardedLease, activeCompanyId: active });
    expect(reply.leases.map((l: any) => l.input.contract.leaseNumber)).toEqual(['LS-2']);
    const archive = readFileSync(path, 'utf8');
    expect(archive.startsWith(`${BOM}LEASE EXPORT BUNDLE v1\r\nLEASE DETAILS\r\n`)).toBe(true);
    expect(archive).toContain(`\r\nLease ID,${guardedLease}\r\nLease number,'=LS-1\r\n`);
    expect(registerIds()).not.toContain(guardedLease);
    const workspace = readJson(dataDir, 'tolvar_workspace.json');
    expect(workspace.auditLog.at(-1)).toMatchObject({
      actionType: 'deleteLease',
      targetId: guardedLease,
      description: 'Deleted lease =LS-1 \u2014 CSV archive saved before removal',
    });
    expect(workspace).toEqual(await value(host, 'get_companies'));
  });

  it('deletes a company and its leases after writing the entity archive', async () => {
    const secondLeases = readJson(dataDir, 'lease_register.json').leases.filter((l: any) => l.companyId === second);
    expect(secondLeases).toHaveLength(1);
    const path = join(outDir, 'Archive_Second_Co.csv');
    await host.queueDialogAnswers([path]);
    const workspace = await value(host, 'delete_entity_with_archive', { entityId: second });
    expect(workspace.companies.map((c: any) => c.id)).toEqual([active]);
    expect(workspace.auditLog.at(-1)).toMatchObject({
      actionType: 'deleteEntity',
      targetId: second,
      description: 'Deleted entity Second Co and all linked leases \u2014 CSV archive saved before removal',
    });
    expect(readJson(dataDir, 'tolvar_workspace.json')).toEqual(workspace);
    const archive = readFileSync(path, 'utf8');
    expect(archive).toContain('ENTITY ARCHIVE\r\n\r\nENTITY DETAILS\r\nField,Value\r\n');
    expect(archive).toContain(`\r\nEntity name,Second Co\r\nAccounting framework,Full IFRS (IFRS 16)\r\nFinancial year-end month,2\r\n\r\nLEASES (1)\r\nLEASE 1 OF 1\r\nLEASE DETAILS\r\nField,Value\r\nLease ID,${secondLeases[0].id}\r\n`);
    expect(registerIds()).not.toContain(secondLeases[0].id);

    // The only company left: its archive is written, then the deletion is refused.
    const before = storeFiles();
    const last = join(outDir, 'last.csv');
    await host.queueDialogAnswers([last]);
    expect(await host.invoke('delete_entity_with_archive', { entityId: active })).toEqual({
      ok: false,
      error: 'Cannot delete the last remaining entity.',
    });
    expect(readFileSync(last, 'utf8').startsWith(`${BOM}LEASE EXPORT BUNDLE v1\r\nENTITY ARCHIVE\r\n`)).toBe(true);
    expect(storeFiles()).toBe(before);
  });
});
