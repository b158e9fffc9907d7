// A register of sealed leases for leasedesk's data folder: `size` leases as
// bench/lease-portfolio makes them (varied terms, intervals and timings, expensed leases
// and CPI modifications; build/bench/bench_lease_portfolio), or a copy of
// LEASE_REGISTERS/<size>/lease_register.json when that folder is set, and a workspace
// whose active company owns them.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const maker = join(build, 'bench', 'bench_lease_portfolio');

// The company bench/lease-portfolio seals its leases for.
export const company = { id: 'company-bench', name: 'Bench Holdings (Pty) Ltd', accountingFramework: 'fullIfrs', financialYearEndMonth: 2 };

// Writes lease_register.json and tolvar_workspace.json into the folder `dir` (which exists).
export function writeRegister(dir, size) {
  const made = process.env.LEASE_REGISTERS && join(process.env.LEASE_REGISTERS, String(size), 'lease_register.json');
  if (made && existsSync(made)) {
    copyFileSync(made, join(dir, 'lease_register.json'));
  } else {
    if (!existsSync(maker)) throw new Error(`${maker} is not built`);
    execFileSync(maker, [String(size), '1', dir], { stdio: 'ignore' });
  }
  writeFileSync(
    join(dir, 'tolvar_workspace.json'),
    JSON.stringify({ schemaVersion: 1, activeCompanyId: company.id, companies: [company], auditLog: [] }, null, 2),
  );
}
