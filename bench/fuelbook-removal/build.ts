// The page's part of a removal at its limits, in Node on the page's own code: the
// retention workbook of a company with a document of about 20 MB and 60 MiB of retained
// files, built and proved by reopening. Run it with --cpu-prof to see where the time goes.
// Usage (after ./tolvar build): npx vite-node bench/fuelbook-removal/build.ts
import { randomFillSync } from 'node:crypto';
import { loadavg } from 'node:os';
import { buildDocumentRetentionWorkbookBytes } from '../../apps/fuelbook/web/src/lib/retention/retentionWorkbook';
import { benchCompany } from './company';

const { doc, files, documentBytes } = benchCompany((n) => randomFillSync(Buffer.alloc(n)));
const started = performance.now();
const cpuBefore = process.cpuUsage();
const bytes = await buildDocumentRetentionWorkbookBytes(doc, files);
const seconds = (performance.now() - started) / 1000;
const cpu = process.cpuUsage(cpuBefore);
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
console.log(`company: document ${(documentBytes / 1e6).toFixed(1)} MB, retained files 60 MiB; workbook ${(bytes.length / 2 ** 20).toFixed(1)} MiB`);
console.log(`built and proved in ${seconds.toFixed(1)} s (budget 60 s in Chromium), processor ${((cpu.user + cpu.system) / 1e6).toFixed(1)} s; peak RSS ${(process.resourceUsage().maxRSS / 1024).toFixed(0)} MiB`);
