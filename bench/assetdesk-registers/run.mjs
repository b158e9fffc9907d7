#!/usr/bin/env node
// assetdesk's register commands through its test host, as the page calls them:
//   - list_registers over 100 registers of 500 assets each (every file read and parsed),
//   - a save_register round trip of one register of 5,000 assets (request, validation,
//     the atomic write, reply).
// Each figure is min / median / max over the runs. Budget: list under 1 s, save under 300 ms.
// Usage: node bench/assetdesk-registers/run.mjs [runs]   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const program = join(build, 'bin', 'assetdesk-testhost');
const runs = Number(process.argv[2] ?? 10);
if (!existsSync(program)) {
  console.error(`${program} is not built; run ./tolvar build first`);
  process.exit(1);
}

function asset(i) {
  const year = 2015 + (i % 10);
  return {
    code: `COMP${String(i + 1).padStart(4, '0')}`,
    name: `Laptop ${i + 1} for the finance team`,
    assetClass: 'Computer',
    origin: 'manual',
    purchaseDate: `${year}-03-15`,
    availableForUseDate: `${year}-04-01`,
    cost: 18500.5 + i,
    residualValue: 0,
    usefulLife: 3,
    taxTreatment: 'Section 11(e) wear-and-tear',
    location: 'Head office, Stellenbosch',
    supplier: 'Cape Computers (Pty) Ltd',
    serial: `SN-${100000 + i}`,
    changeHistory: [{ timestamp: '2025-01-01 10:00:00', field: 'created', oldValue: null, newValue: null, reason: 'Added' }],
  };
}

function register(company, count) {
  return {
    schemaVersion: 1,
    fyEndMonth: 2,
    taxRate: 27,
    registerSettings: { companyName: company, responsiblePerson: 'A. Accountant', isFarmingEntity: false, depreciationConvention: 'Monthly', defaultDepreciationMethod: 'StraightLine', financialYearEnd: 2 },
    assets: Array.from({ length: count }, (_, i) => asset(i)),
    registerAuditLog: [],
  };
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const f = (x) => `${x.toFixed(1)} ms`;
  return `min ${f(s[0])}, median ${f(s[Math.floor(s.length / 2)])}, max ${f(s[s.length - 1])}`;
};

const data = mkdtempSync(join(tmpdir(), 'assetdesk-bench-'));
const child = spawn(program, ['--port', '0', '--data-dir', data], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: data, XDG_DATA_HOME: data } });
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`test host exited with ${code}`)));
  });
  const [, url, token] = line.match(/^listening (\S+) token=(\S+)$/);
  // The test host's processor time (user and system) in ms, which a busy machine inflates
  // less than wall time; /proc counts it in ticks of 10 ms.
  const cpuMs = () => {
    const fields = readFileSync(`/proc/${child.pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return (Number(fields[11]) + Number(fields[12])) * 10;
  };
  const call = async (command, args = {}) => {
    const body = JSON.stringify(args);
    const cpu = cpuMs();
    const started = performance.now();
    const reply = await (await fetch(`${url}/invoke/${command}`, { method: 'POST', headers: { 'x-tolvar-token': token }, body })).json();
    const ms = performance.now() - started;
    if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
    return { reply: reply.value, ms, cpu: cpuMs() - cpu, bytes: body.length };
  };

  const clients = join(data, 'clients');
  mkdirSync(clients, { recursive: true });
  let listedBytes = 0;
  for (let r = 0; r < 100; r++) {
    const text = JSON.stringify(register(`Client ${String(r).padStart(3, '0')} (Pty) Ltd`, 500), null, 2);
    listedBytes += text.length;
    writeFileSync(join(clients, `client_${r}.json`), text);
  }
  const list = [];
  for (let i = 0; i < runs; i++) {
    const { reply, ms } = await call('list_registers');
    if (reply.length !== 100 || reply[0].assetCount !== 500) throw new Error('unexpected list');
    list.push(ms);
  }
  console.log(`list_registers, 100 registers x 500 assets (${(listedBytes / 1048576).toFixed(1)} MiB): ${stats(list)} (budget 1000 ms)`);

  const { reply: path } = await call('create_register', { companyName: 'Large Register' });
  const big = register('Large Register', 5000);
  const save = [];
  let saveCpu = 0;
  let requestBytes = 0;
  for (let i = 0; i < runs; i++) {
    big.assets[0].name = `Laptop run ${i}`;
    const { ms, cpu, bytes } = await call('save_register', { path, data: big });
    requestBytes = bytes;
    saveCpu += cpu;
    save.push(ms);
  }
  const loaded = await call('load_register', { path });
  if (loaded.reply.data.assets.length !== 5000 || loaded.reply.data.assets[0].name !== `Laptop run ${runs - 1}`) throw new Error('save did not round-trip');
  console.log(`save_register, 5,000 assets (${(requestBytes / 1048576).toFixed(1)} MiB request): ${stats(save)} (budget 300 ms); test host CPU ${(saveCpu / runs).toFixed(0)} ms a save; load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
  console.log(`load_register of the same register: ${loaded.ms.toFixed(1)} ms`);
} finally {
  child.kill('SIGTERM');
  rmSync(data, { recursive: true, force: true });
}
