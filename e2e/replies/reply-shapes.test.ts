// Every reply the native side sent during the test run, against the page's own type
// of that command's reply. The native tests and the test hosts keep samples of their
// successful replies in the folder TOLVAR_TEST_REPLY_LOG names (./tolvar test sets
// it and runs this file after every other suite); each sample must match the schema
// drawn from apps/<program>/web/src/commands.ts. And the check itself: a reply with
// a renamed field, a missing one or a wrong type fails it.
import { existsSync, mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { replySchemasApart } from '../lib/replySchemasApart';
import { replyShapeFaults, type ReplySample } from '../lib/replyShapes';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PROGRAMS = ['toolhub', 'leasedesk', 'scrubber', 'assetdesk', 'vatdesk', 'taxdesk', 'fuelbook'];
const work = mkdtempSync(join(tmpdir(), 'tolvar-reply-schemas-'));
// Built once, apart from this worker, when a test first asks.
let built: ReturnType<typeof replySchemasApart> | undefined;
async function schemasOf(program: string) {
  const schemas = (await (built ??= replySchemasApart(PROGRAMS, work))).get(program);
  if (!schemas) throw new Error(`${program}: no reply schemas were built`);
  return schemas;
}

function samplesOf(folder: string, program: string): ReplySample[] {
  const dir = join(folder, program);
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => name.endsWith('.jsonl'))
    .flatMap((name) => readFileSync(join(dir, name), 'utf8').split('\n').filter(Boolean))
    .map((line) => JSON.parse(line) as ReplySample);
}

const folder = process.env.TOLVAR_TEST_REPLY_LOG;

describe.runIf(folder)('replies sent in this test run', () => {
  // Vitest reads a skipped block's body too: without the folder there is nothing to list.
  const programs = folder ? PROGRAMS.filter((program) => samplesOf(folder, program).length > 0) : [];

  // The run's part (./tolvar test <part>): its program must have left samples; a
  // whole run, every program.
  const part = process.env.TOLVAR_TEST_PART ?? '';
  const expected = part === '' ? PROGRAMS : PROGRAMS.filter((program) => program === part);
  it.runIf(expected.length > 0)(`holds samples of ${part || 'every program'}`, () => {
    expect(expected.filter((program) => !programs.includes(program))).toEqual([]);
  });

  it.each(programs)("%s: every reply matches the page's type of it", async (program) => {
    const schemas = await schemasOf(program);
    expect(replyShapeFaults(schemas, samplesOf(folder!, program))).toEqual([]);
    // The first waits for every program's schemas.
  }, patience(180_000));
});

describe('the check', () => {
  let host: Testhost | undefined;
  afterAll(async () => {
    await host?.stop();
  });

  it('passes a real reply and names a renamed, a missing and a mistyped field', async () => {
    const log = mkdtempSync(join(tmpdir(), 'tolvar-reply-log-'));
    host = await startTesthost('toolhub', { TOLVAR_TEST_REPLY_LOG: log });
    const answer = await host.invoke('tool_availability', {});
    expect(answer.ok).toBe(true);
    const samples = samplesOf(log, 'toolhub');
    expect(samples.map((s) => s.command)).toEqual(['tool_availability']);
    const schemas = await schemasOf('toolhub');
    expect(replyShapeFaults(schemas, samples)).toEqual([]);

    const first = (samples[0]!.reply.value as Array<Record<string, unknown>>)[0]!;
    const [key, value] = Object.entries(first)[0]!;
    const renamed = { ...first, [`${key}Renamed`]: value };
    delete renamed[key];
    const faults = replyShapeFaults(schemas, [
      { command: 'tool_availability', reply: { ok: true, value: [renamed] } },
      { command: 'launch_tax', reply: { ok: true, value: 'started' } },
      { command: 'tool_availability', reply: { ok: true, value: { [key]: value } } },
    ]);
    expect(faults).toEqual([
      `tool_availability: /0 must have required property '${key}'`,
      `tool_availability: /0 must NOT have additional property '${key}Renamed'`,
      'launch_tax: must be equal to constant "launched"',
      'tool_availability: must be array',
    ]);
  }, patience(120_000));
});
