// leasedesk through its test host, as the page calls it: companies, switching,
// calculation, saving, the verified list, modification and deletion, with the files
// on disk read back after every step; argument errors; commands that never reach a
// body; many changes sent at once; and start-up on prepared data folders.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { fileExists, readJson, startLeasedeskOn, type Host } from '../lib/leasedesk';

const EM_DASH = '\u2014';

function leaseInput(leaseNumber: string, overrides: Record<string, unknown> = {}) {
  return {
    framework: 'fullIfrs',
    contract: {
      leaseNumber,
      provider: 'Cape Office Parks (Pty) Ltd',
      startDate: '2025-01-01',
      contractEndDate: '2025-12-31',
      assetValue: 54000,
    },
    financial: {
      borrowingRatePercent: 11.25,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 4500,
      rateSource: 'incrementalBorrowing',
    },
    ifrs16Exemptions: { shortTermExemption: true, lowValueExemption: false },
    modifications: [],
    ...overrides,
  };
}

async function started(dataDir: string): Promise<Host> {
  const outcome = await startLeasedeskOn(dataDir);
  if (!('host' in outcome)) throw new Error(`leasedesk-testhost ended: ${outcome.exitCode} ${outcome.output}`);
  return outcome.host;
}

async function value(host: Host, command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

// The register's leases of one company as stored, and the view's leases without
// their readiness: the two must be the same records.
function storedLeasesOf(dataDir: string, companyId: string): any[] {
  return readJson(dataDir, 'lease_register.json').leases.filter((l: any) => l.companyId === companyId);
}
function viewRecords(view: any): any[] {
  return view.leases.map(({ resultReadiness: _readiness, ...record }: any) => record);
}

describe('leasedesk test host: one user session', () => {
  const dataDir = freshDir('leasedesk-session');
  let host: Host;
  let companies: string[] = [];
  let active = '';
  let leaseId = '';

  beforeAll(async () => {
    host = await started(dataDir);
  });
  afterAll(async () => {
    await host?.stop();
  });

  it('starts with the default entity, written to the workspace file', async () => {
    const workspace = await value(host, 'get_companies');
    expect(workspace.companies.map((c: any) => c.name)).toEqual(['Default Entity']);
    expect(workspace.companies[0]).toMatchObject({ accountingFramework: 'fullIfrs', financialYearEndMonth: 12 });
    expect(readJson(dataDir, 'tolvar_workspace.json')).toEqual(workspace);
    expect(fileExists(dataDir, 'lease_register.json')).toBe(false);
    companies = [workspace.companies[0].id];
    active = workspace.activeCompanyId;
  });

  it('creates companies up to the fifth, each recorded, and refuses a sixth', async () => {
    for (const [name, framework, month] of [
      ['Karoo Logistics', 'IFRS-16', 2],
      ['Umhlanga Dental', 'IFRS for SMEs', 6],
      ['Vaal Transport', 'fullIfrs', 3],
      ['Highveld Farms', 'ifrsSme', 9],
    ] as const) {
      const profile = await value(host, 'create_company', { name, framework, financialYearEndMonth: month });
      expect(Object.keys(profile)).toEqual(['id', 'name', 'accountingFramework', 'financialYearEndMonth']);
      const file = readJson(dataDir, 'tolvar_workspace.json');
      expect(file.companies.at(-1)).toEqual(profile);
      expect(file.activeCompanyId).toBe(profile.id);
      expect(file.auditLog.at(-1)).toMatchObject({
        actionType: 'createEntity',
        targetId: profile.id,
        description: `Created new entity ${name}`,
      });
      expect(await value(host, 'get_companies')).toEqual(file);
      companies.push(profile.id);
    }
    const before = readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8');
    expect(await host.invoke('create_company', { name: 'Sixth', framework: 'fullIfrs', financialYearEndMonth: 2 })).toEqual({
      ok: false,
      error: 'Maximum of 5 company profiles allowed.',
    });
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8')).toBe(before);
  });

  it('switches the active company', async () => {
    const workspace = await value(host, 'set_active_company', { id: companies[1] });
    expect(workspace.activeCompanyId).toBe(companies[1]);
    expect(readJson(dataDir, 'tolvar_workspace.json')).toEqual(workspace);
    active = companies[1]!;
    expect(await host.invoke('set_active_company', { id: 'company-404' })).toEqual({
      ok: false,
      error: "Company 'company-404' not found.",
    });
    expect(readJson(dataDir, 'tolvar_workspace.json').activeCompanyId).toBe(active);
  });

  it('compiles a lease without writing anything', async () => {
    const before = readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8');
    const compiled = await value(host, 'compile_lease', { input: leaseInput('KL-001') });
    expect(Object.keys(compiled)).toEqual(['result', 'solvedImplicitRate']);
    expect(compiled.result.classification.treatment).toBe('expense');
    expect(compiled.solvedImplicitRate).toBeNull();
    expect(fileExists(dataDir, 'lease_register.json')).toBe(false);
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8')).toBe(before);
  });

  it('saves it: sealed, stored as the reply says, recorded, and listed as verified', async () => {
    const view = await value(host, 'save_lease', {
      request: { id: null, activeCompanyId: active, input: leaseInput(' KL-001 ', { framework: 'ifrsSme' }) },
    });
    expect(view.leases).toHaveLength(1);
    const lease = view.leases[0];
    leaseId = lease.id;
    expect(lease).toMatchObject({ companyId: active, input: { framework: 'fullIfrs', contract: { leaseNumber: 'KL-001' } } });
    expect(lease.resultReadiness).toMatchObject({ code: 'verifiedCurrent', blocking: false });
    expect(view.authoritativeSummariesAvailable).toBe(true);
    expect(view.blockingLeaseIds).toEqual([]);
    expect(storedLeasesOf(dataDir, active)).toEqual(viewRecords(view));
    const workspace = readJson(dataDir, 'tolvar_workspace.json');
    expect(workspace.auditLog.at(-1)).toMatchObject({
      actionType: 'createLease',
      targetId: leaseId,
      description: `Created new lease KL-001 for entity Karoo Logistics ${EM_DASH} Day 1 fair value 54000.00`,
    });
    expect(await value(host, 'get_leases')).toEqual(view);
  });

  it('lists only the active company’s leases', async () => {
    await value(host, 'set_active_company', { id: companies[2] });
    const other = await value(host, 'get_leases');
    expect(other.leases).toEqual([]);
    await value(host, 'set_active_company', { id: active });
    expect((await value(host, 'get_leases')).leases.map((l: any) => l.id)).toEqual([leaseId]);
  });

  it('modifies it: the register holds the modified lease and the audit log records it', async () => {
    const registerBefore = readFileSync(join(dataDir, 'lease_register.json'), 'utf8');
    const eventsBefore = readJson(dataDir, 'tolvar_workspace.json').auditLog.length;
    const reply = await host.invoke('modify_lease', {
      request: {
        leaseId,
        activeCompanyId: active,
        modification: {
          modificationType: 'cpiIndexEscalation',
          effectiveDate: '2025-07-01',
          newPaymentAmount: 4800,
          description: '',
        },
      },
    });
    expect(reply.ok, JSON.stringify(reply.error)).toBe(true);
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).not.toBe(registerBefore);
    expect(readJson(dataDir, 'tolvar_workspace.json').auditLog).toHaveLength(eventsBefore + 1);
    expect(storedLeasesOf(dataDir, active)).toEqual(viewRecords(reply.value));
    expect(reply.value.leases[0].input.modifications.at(-1)).toMatchObject({ effectiveFromPeriod: 7 });
    expect(readJson(dataDir, 'tolvar_workspace.json').auditLog.at(-1)).toMatchObject({
      actionType: 'modifyLease',
      targetId: leaseId,
      description: 'Applied CPI / index escalation to lease KL-001 effective 2025-07-01',
    });
  });

  it('deletes only through the archived removal; the plain removals never reach a body', async () => {
    const registerBefore = readFileSync(join(dataDir, 'lease_register.json'), 'utf8');
    const workspaceBefore = readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8');
    expect(await host.invoke('delete_lease', { request: { id: leaseId, activeCompanyId: active } })).toEqual({
      ok: false,
      error: "Command delete_lease is not allowed by this program's permissions.",
    });
    expect(await host.invoke('delete_company', { id: companies[4] })).toEqual({
      ok: false,
      error: "Command delete_company is not allowed by this program's permissions.",
    });
    expect(await host.invoke('delete_lease_with_archive', { leaseId, activeCompanyId: active })).toEqual({
      ok: false,
      error: 'Deletion aborted: Archive not saved.',
    });
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).toBe(registerBefore);
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8')).toBe(workspaceBefore);
  });

  it('refuses a lease of another company and a stale active company', async () => {
    await value(host, 'set_active_company', { id: companies[3] });
    const registerBefore = readFileSync(join(dataDir, 'lease_register.json'), 'utf8');
    expect(
      await host.invoke('save_lease', { request: { id: leaseId, activeCompanyId: companies[3], input: leaseInput('MOVED') } }),
    ).toEqual({ ok: false, error: 'Lease does not belong to the active company.' });
    expect(
      await host.invoke('save_lease', { request: { id: null, activeCompanyId: active, input: leaseInput('STALE') } }),
    ).toEqual({ ok: false, error: 'Active company changed. Refresh the workspace and try saving again.' });
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).toBe(registerBefore);
    await value(host, 'set_active_company', { id: active });
  });
});

describe('leasedesk test host: the door to the native side', () => {
  const dataDir = freshDir('leasedesk-door');
  let host: Host;
  beforeAll(async () => {
    host = await started(dataDir);
  });
  afterAll(async () => {
    await host?.stop();
  });

  it('names the key and the command of every argument error', async () => {
    const firstKeys: Record<string, string> = {
      compile_lease: 'input',
      save_lease: 'request',
      delete_lease_with_archive: 'leaseId',
      modify_lease: 'request',
      generate_consolidated_disclosure: 'request',
      export_lease_case_csv: 'activeCompanyId',
      export_audit_trail_csv: 'contents',
      save_app_config: 'config',
      create_company: 'name',
      set_active_company: 'id',
      delete_entity_with_archive: 'entityId',
    };
    for (const [command, key] of Object.entries(firstKeys)) {
      expect(await host.invoke(command, {}), command).toEqual({
        ok: false,
        error: `Invalid argument '${key}' for command ${command}: the key is missing.`,
      });
    }
    expect(await host.invoke('save_app_config', { config: {} })).toEqual({
      ok: false,
      error: "Invalid argument 'config' for command save_app_config: missing field `theme`.",
    });
    expect(await host.invoke('save_lease', { request: { id: null, activeCompanyId: 'x', input: { framework: 'x' } } }))
      .toMatchObject({ ok: false, error: expect.stringMatching(/^Invalid argument 'request' for command save_lease: /) });
    expect(fileExists(dataDir, 'app_config.json')).toBe(false);
  });

  it('answers unknown and ungranted commands without running them', async () => {
    const before = readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8');
    const { id } = (await value(host, 'get_companies')).companies[0];
    for (const name of ['GET_COMPANIES', 'get_companie', 'drop_everything']) {
      expect(await host.invoke(name, {})).toEqual({ ok: false, error: `Command ${name} not found.` });
    }
    for (const [name, args] of [
      ['delete_company', { id }],
      ['write_text_file', { path: join(dataDir, 'x.txt'), contents: 'x' }],
      ['write_binary_file', { path: join(dataDir, 'x.bin'), bytes: [1] }],
      ['get_lease_register_path', {}],
      ['export_leases_to_excel', {}],
    ] as const) {
      expect(await host.invoke(name, args)).toEqual({
        ok: false,
        error: `Command ${name} is not allowed by this program's permissions.`,
      });
    }
    expect(fileExists(dataDir, 'x.txt')).toBe(false);
    expect(fileExists(dataDir, 'x.bin')).toBe(false);
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8')).toBe(before);
  });

  it('keeps the stored configuration as it is', async () => {
    expect(await value(host, 'get_app_config')).toEqual({
      theme: 'light',
      defaultCurrency: 'ZAR',
      eulaAccepted: false,
      eulaVersionAccepted: null,
    });
    expect(await host.invoke('save_app_config', { config: { theme: 'dark', defaultCurrency: 'rand' } })).toEqual({
      ok: true,
      value: null,
    });
    expect(readJson(dataDir, 'app_config.json')).toEqual({
      defaultCurrency: 'rand',
      eulaAccepted: false,
      eulaVersionAccepted: null,
      theme: 'dark',
    });
    expect((await value(host, 'get_app_config')).defaultCurrency).toBe('rand');
  });

  it('keeps every acknowledged change when many arrive at once, with async commands in flight', async () => {
    const { activeCompanyId } = await value(host, 'get_companies');
    // One lease is updated, another modified: an update replaces the whole input
    // the page sends, modifications included, so the two are kept apart here.
    const first = await value(host, 'save_lease', {
      request: { id: null, activeCompanyId, input: leaseInput('BASE-0') },
    });
    const baseId = first.leases[0].id;
    const second = await value(host, 'save_lease', {
      request: { id: null, activeCompanyId, input: leaseInput('MOD-0') },
    });
    const modifiedId = second.leases[1].id;
    const calls: Array<Promise<{ kind: string; key: string; reply: any }>> = [];
    for (let i = 0; i < 24; i++) {
      const number = `BULK-${i}`;
      calls.push(
        host
          .invoke('save_lease', { request: { id: null, activeCompanyId, input: leaseInput(number) } })
          .then((reply) => ({ kind: 'save', key: number, reply })),
      );
      if (i % 4 === 0) {
        const provider = `Provider ${i}`;
        calls.push(
          host
            .invoke('save_lease', {
              request: { id: baseId, activeCompanyId, input: leaseInput('BASE-0', { contract: { ...leaseInput('').contract, leaseNumber: 'BASE-0', provider } }) },
            })
            .then((reply) => ({ kind: 'update', key: provider, reply })),
        );
        calls.push(
          host
            .invoke('modify_lease', {
              request: {
                leaseId: modifiedId,
                activeCompanyId,
                modification: { modificationType: 'cpiIndexEscalation', effectiveDate: '2025-03-01', newPaymentAmount: 4600, description: `m${i}` },
              },
            })
            .then((reply) => ({ kind: 'modify', key: `m${i}`, reply })),
        );
        for (const [name, args] of [
          ['export_audit_trail_csv', { contents: 'a', suggestedName: 'audit.csv' }],
          ['export_lease_case_csv', { activeCompanyId, leaseId: baseId }],
          ['delete_entity_with_archive', { entityId: activeCompanyId }],
        ] as const) {
          calls.push(host.invoke(name, args).then((reply) => ({ kind: 'async', key: name, reply })));
        }
        calls.push(host.invoke('get_leases').then((reply) => ({ kind: 'read', key: 'get_leases', reply })));
      }
    }
    const outcomes = await Promise.all(calls);

    const register = readJson(dataDir, 'lease_register.json');
    const workspace = readJson(dataDir, 'tolvar_workspace.json');
    const numbers = register.leases.map((l: any) => l.input.contract.leaseNumber);
    const createdIds = new Set(workspace.auditLog.filter((e: any) => e.actionType === 'createLease').map((e: any) => e.targetId));
    expect(new Set(register.leases.map((l: any) => l.id))).toEqual(createdIds);
    for (const { kind, key, reply } of outcomes) {
      if (kind === 'save') {
        expect(reply.ok, `${key}: ${JSON.stringify(reply.error)}`).toBe(true);
        expect(numbers).toContain(key);
      } else if (kind === 'update') {
        expect(reply.ok, `${key}: ${JSON.stringify(reply.error)}`).toBe(true);
      } else if (kind === 'modify' && reply.ok) {
        const modified = register.leases.find((l: any) => l.id === modifiedId);
        expect(modified.input.modifications.map((m: any) => m.description)).toContain(key);
        expect(workspace.auditLog.filter((e: any) => e.actionType === 'modifyLease' && e.targetId === modifiedId).length)
          .toBe(modified.input.modifications.length);
      } else if (kind === 'async') {
        // No dialog answers are queued: every save dialog is cancelled.
        const cancelled = {
          export_audit_trail_csv: { ok: true, value: null },
          export_lease_case_csv: {
            ok: true,
            value: { status: 'cancelled', path: null, blockReason: null, readinessCode: 'verifiedCurrent', message: null },
          },
          delete_entity_with_archive: { ok: false, error: 'Deletion aborted: Archive not saved.' },
        }[key as string];
        expect(reply, key).toEqual(cancelled);
      } else if (kind === 'read') {
        expect(reply.ok).toBe(true);
      }
    }
    // The update acknowledged last is the one the register holds.
    const updates = outcomes.filter((o) => o.kind === 'update');
    const base = register.leases.find((l: any) => l.id === baseId);
    expect(updates.map((u) => u.key)).toContain(base.input.contract.provider);
    expect(register.leases).toHaveLength(26);
    expect(await value(host, 'get_companies')).toEqual(workspace);
    expect(viewRecords(await value(host, 'get_leases'))).toEqual(register.leases);
  });
});

describe('leasedesk start-up on prepared data folders', () => {
  const REGISTER = '{"leases":[],"registerName":"Lease Register","schemaVersion":1}';

  it('backs up the register at each start and records it', async () => {
    const dataDir = freshDir('leasedesk-backup');
    writeFileSync(join(dataDir, 'lease_register.json'), REGISTER);
    const host = await started(dataDir);
    const workspace = await value(host, 'get_companies');
    await host.stop();
    const backups = readdirSync(join(dataDir, 'backups'));
    expect(backups).toHaveLength(1);
    expect(backups[0]).toMatch(/^register_backup_\d{8}_\d{6}\.json$/);
    expect(readFileSync(join(dataDir, 'backups', backups[0]!), 'utf8')).toBe(REGISTER);
    expect(workspace.auditLog).toEqual([
      expect.objectContaining({
        actionType: 'systemBackup',
        targetId: 'system',
        description: `Automatic register backup created: ${backups[0]}`,
      }),
    ]);
    expect(readJson(dataDir, 'tolvar_workspace.json')).toEqual(workspace);
  });

  it('migrates the legacy company file and leaves it in place', async () => {
    const dataDir = freshDir('leasedesk-legacy');
    const legacy = JSON.stringify({
      activeCompanyId: 'company-2',
      companies: [
        { id: 'company-1', name: 'Karoo Logistics', accountingFramework: 'fullIfrs', financialYearEndMonth: 2 },
        { id: 'company-2', name: 'Umhlanga Dental', accountingFramework: 'ifrsSme', financialYearEndMonth: 6 },
      ],
    });
    writeFileSync(join(dataDir, 'companies.json'), legacy);
    const host = await started(dataDir);
    const workspace = await value(host, 'get_companies');
    await host.stop();
    expect(workspace).toEqual({ schemaVersion: 1, ...JSON.parse(legacy), auditLog: [] });
    expect(readJson(dataDir, 'tolvar_workspace.json')).toEqual(workspace);
    expect(readFileSync(join(dataDir, 'companies.json'), 'utf8')).toBe(legacy);
  });

  it('keeps a workspace that is not valid, names it and never writes over it', async () => {
    const dataDir = freshDir('leasedesk-invalid');
    writeFileSync(join(dataDir, 'lease_register.json'), REGISTER);
    writeFileSync(join(dataDir, 'tolvar_workspace.json'), '{}');
    const host = await started(dataDir);
    const recovery = await value(host, 'get_store_recovery');
    const workspace = await value(host, 'get_companies');
    await host.stop();
    expect(recovery.problems).toHaveLength(1);
    expect(recovery.problems[0]).toMatchObject({ file: 'workspace', backupName: null });
    expect(recovery.problems[0].message).toContain('Company profiles contain invalid JSON: missing field `activeCompanyId`');
    expect(workspace.companies).toEqual([]);
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json'), 'utf8')).toBe('{}');
    expect(readFileSync(join(dataDir, 'tolvar_workspace.json.corrupt'), 'utf8')).toBe('{}');
  });
});
