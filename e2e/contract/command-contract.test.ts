// Each program's front-end command table (apps/<program>/web/src/commands.ts) against
// the table its native side declares (`<program>-testhost --describe`): the same
// commands in the same order, the same argument keys in the same order, and the
// same sync/async kind. And the comparison itself, over tables changed on purpose.
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { describeTable, type CommandTable, type NativeDescription } from '../../shared/web/src/commandContract.ts';
import { contractDifferences, describeNative } from './compare';

/** The programs whose front end has its commands.ts. */
const PROGRAMS = ['toolhub', 'leasedesk', 'scrubber', 'assetdesk', 'vatdesk', 'taxdesk', 'fuelbook'];

const repo = resolve(__dirname, '../..');

async function pageTable(program: string): Promise<CommandTable> {
  const module = (await import(resolve(repo, 'apps', program, 'web/src/commands.ts'))) as { COMMANDS: CommandTable };
  return module.COMMANDS;
}

describe.each(PROGRAMS)('%s', (program) => {
  it('declares in commands.ts exactly the commands, keys and kinds of its native side', async () => {
    const native = describeNative(program);
    expect(native.program).toBe(program);
    expect(native.commands.length).toBeGreaterThan(0);
    expect(contractDifferences(native, describeTable(program, await pageTable(program)))).toEqual([]);
  });
});

describe('the comparison', () => {
  // A native table with keys and both kinds: the shell's fixture program.
  const native = describeNative('shell-fixture');
  const same = (): NativeDescription => structuredClone(native);
  const command = (table: NativeDescription, name: string) => table.commands.find((c) => c.name === name)!;

  it('finds nothing when both sides agree', () => {
    expect(command(native, 'save_text')).toEqual({ name: 'save_text', run: 'async', keys: ['contents', 'suggestedName'] });
    expect(contractDifferences(native, same())).toEqual([]);
  });

  const cases: Array<[string, (native: NativeDescription, page: NativeDescription) => void, string]> = [
    ['a key renamed in commands.ts', (_, page) => void (command(page, 'save_text').keys[1] = 'suggested_name'),
      'save_text: keys [contents, suggestedName] natively, [contents, suggested_name] in commands.ts'],
    ['a key renamed natively', (native) => void (command(native, 'start_process').keys[2] = 'cwd'),
      'start_process: keys [program, args, cwd] natively, [program, args, workingDir] in commands.ts'],
    ['keys in another order', (_, page) => void command(page, 'add').keys.reverse(),
      'add: keys [a, b] natively, [b, a] in commands.ts'],
    ['a key missing', (_, page) => void command(page, 'echo').keys.pop(), 'echo: keys [text] natively, [] in commands.ts'],
    ['async declared as sync', (_, page) => void (command(page, 'slow_double').run = 'sync'),
      'slow_double: runs async natively, sync in commands.ts'],
    ['a command missing from commands.ts', (_, page) => void (page.commands = page.commands.filter((c) => c.name !== 'count')),
      'count: declared natively, missing from commands.ts'],
    ['a command only in commands.ts', (_, page) => void page.commands.push({ name: 'count_all', run: 'sync', keys: [] }),
      'count_all: in commands.ts, not declared natively'],
  ];
  it.each(cases)('reports %s', (_, change, expected) => {
    const [nativeSide, pageSide] = [same(), same()];
    change(nativeSide, pageSide);
    expect(contractDifferences(nativeSide, pageSide)).toEqual([expected]);
  });

  it('reports commands in another order', () => {
    const page = same();
    [page.commands[0], page.commands[1]] = [page.commands[1]!, page.commands[0]!];
    const differences = contractDifferences(native, page);
    expect(differences).toHaveLength(1);
    expect(differences[0]).toMatch(/^order: \[echo, add, /);
  });

  it("fails a program's check when its commands.ts renames a key", async () => {
    // toolhub's real table with one key added on the page side only.
    const page = describeTable('toolhub', { ...(await pageTable('toolhub')), launch_tax: { run: 'sync', keys: ['path'] } });
    expect(contractDifferences(describeNative('toolhub'), page)).toEqual([
      'launch_tax: keys [] natively, [path] in commands.ts',
    ]);
  });
});
