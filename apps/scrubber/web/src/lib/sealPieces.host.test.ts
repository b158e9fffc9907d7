// @vitest-environment node
// A sealed file written from pieces against a running scrubber-testhost: the same
// plaintext as the whole text sealed in one call, and nothing written or left waiting
// when the run stops half way.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { hostPerFile } from '../../../../../e2e/lib/hostPerFile';
import { jsonTextPieces } from './jsonPieces.ts';
import { sealPiecesToFile, sealToFile, vaultOpen } from './nativeCommands.ts';

const PASSPHRASE = 'correct horse';
let root: string;
hostPerFile('scrubber', 'scrubber-seal-pieces', (folder) => {
  root = folder;
});

const runFile = (name: string) => join(root, '.tolvar-sanitizer', 'runs', name);

// A report of the detailed report's shape, about 1.5 million characters, with text
// outside ASCII and escapes in every warning.
const report = {
  reportKind: 'detailed',
  projectName: 'Karoo audit é',
  files: [{ originalFileName: 'Mokoena T payroll.xlsx', warnings: [] as object[] }],
  warnings: Array.from({ length: 12_000 }, (_, i) => ({
    code: 'formula-string-literal',
    fileName: 'Mokoena T payroll.xlsx',
    sheet: 'Ledger',
    cell: `C${i + 2}`,
    message: `Account 62${String(i).padStart(8, '0')} of "Thandiwe Mokoena" — replaced\tin Ledger!C${i + 2} €😀`,
  })),
};

// Each case derives keys at the program's own costs; on a machine shared with the full
// suite that takes longer than the unit tests' usual limit.
describe('sealPiecesToFile', { timeout: 180_000 }, () => {
  it('seals what sealToFile seals for the whole text', async () => {
    const whole = JSON.stringify(report, null, 2);
    expect(whole.length).toBeGreaterThan(1_400_000);
    await sealToFile(runFile('whole.enc.json'), PASSPHRASE, whole, false);
    await sealPiecesToFile(runFile('pieces.enc.json'), PASSPHRASE, jsonTextPieces(report, 300_000), false);
    const sealed = readFileSync(runFile('pieces.enc.json'), 'utf8');
    expect(sealed).not.toContain('Mokoena');
    expect(await vaultOpen(PASSPHRASE, sealed)).toBe(whole);
    expect(await vaultOpen(PASSPHRASE, readFileSync(runFile('whole.enc.json'), 'utf8'))).toBe(whole);
    // The sealed file's form: the same keys in the same order, a ciphertext of the same length.
    const shape = (text: string) => Object.entries(JSON.parse(text)).map(([k, v]) => [k, k.endsWith('_b64') ? String(v).length : v]);
    expect(shape(sealed)).toEqual(shape(readFileSync(runFile('whole.enc.json'), 'utf8')));
  });

  it('refuses an existing file before drawing a piece', async () => {
    await sealToFile(runFile('r.enc.json'), PASSPHRASE, '{}', false);
    let drawn = 0;
    function* pieces() {
      drawn += 1;
      yield '{}';
    }
    await expect(sealPiecesToFile(runFile('r.enc.json'), PASSPHRASE, pieces(), false)).rejects.toThrow(
      `Could not write file: File already exists: ${runFile('r.enc.json')}`,
    );
    expect(drawn).toBe(0);
  });

  // Stopped by a failure while the pieces are drawn, the run writes nothing and gives
  // its pieces up: six stopped runs do not fill the program's few open gatherings.
  it('gives the pieces up when the run stops half way', async () => {
    function* failing() {
      yield '{"reportKind": "detailed", ';
      throw new Error('Cannot read properties of undefined');
    }
    for (let i = 0; i < 6; i++) {
      await expect(sealPiecesToFile(runFile(`stopped-${i}.enc.json`), PASSPHRASE, failing(), false)).rejects.toThrow(
        'Cannot read properties of undefined',
      );
      expect(existsSync(runFile(`stopped-${i}.enc.json`))).toBe(false);
    }
    await sealPiecesToFile(runFile('after.enc.json'), PASSPHRASE, ['{', '}'], false);
    expect(await vaultOpen(PASSPHRASE, readFileSync(runFile('after.enc.json'), 'utf8'))).toBe('{}');
  });

  it('writes nothing when the finish fails', async () => {
    await expect(sealPiecesToFile(runFile('r.enc.json'), '', ['{}'], false)).rejects.toThrow('Passphrase must not be empty.');
    expect(existsSync(runFile('r.enc.json'))).toBe(false);
  });
});
