import { describe, expect, it } from 'vitest';
import { baseName, buildProjectPaths, joinPath } from './paths.ts';

describe('project paths', () => {
  it('joins with the separator the root uses', () => {
    expect(buildProjectPaths('C:\\Clients\\Acme\\')).toMatchObject({
      projectDir: 'C:\\Clients\\Acme\\.tolvar-sanitizer',
      metaFile: 'C:\\Clients\\Acme\\.tolvar-sanitizer\\project.json',
      outputAi: 'C:\\Clients\\Acme\\sanitized-output\\ai-export',
    });
    expect(buildProjectPaths('/home/a/acme/')).toEqual({
      projectDir: '/home/a/acme/.tolvar-sanitizer',
      metaFile: '/home/a/acme/.tolvar-sanitizer/project.json',
      vaultFile: '/home/a/acme/.tolvar-sanitizer/vault.enc.json',
      runsDir: '/home/a/acme/.tolvar-sanitizer/runs',
      restoredDir: '/home/a/acme/.tolvar-sanitizer/restored',
      outputRoot: '/home/a/acme/sanitized-output',
      outputXlsx: '/home/a/acme/sanitized-output/xlsx',
      outputCsv: '/home/a/acme/sanitized-output/csv',
      outputAi: '/home/a/acme/sanitized-output/ai-export',
    });
    expect(joinPath('a//', 'b', 'c')).toBe('a/b/c');
  });

  it.each([
    ['C:\\a\\b.xlsx', 'b.xlsx'],
    ['/a/b/c.xlsx', 'c.xlsx'],
    ['mixed\\a/b.xlsx', 'b.xlsx'],
    ['plain.xlsx', 'plain.xlsx'],
  ])('the base name of %s is %s', (path, name) => {
    expect(baseName(path)).toBe(name);
  });
});
