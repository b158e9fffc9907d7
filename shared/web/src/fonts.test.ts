import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { assetFileNames, embeddedFontName, FONT_FILE_NAMES, fontAwareInlineLimit } from './vite-fonts.ts';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

function fontUrls(css: string): string[] {
  return [...css.matchAll(/url\("([^"]+)"\)/g)].map((m) => m[1] ?? '');
}

describe('shared fonts', () => {
  it('declares the three shared families with swap display under their published file names', () => {
    const css = readFileSync(join(here, 'fonts.css'), 'utf8');
    const names = fontUrls(css).map((url) => embeddedFontName(url));
    expect(names).toEqual([
      'SourceSans3-Variable.woff2',
      'SourceSerif4-ExtraBold.woff2',
      'IBMPlexMono-Regular.woff2',
      'IBMPlexMono-SemiBold.woff2',
    ]);
    expect(css.match(/font-display: swap/g)).toHaveLength(4);
    expect(css).toContain('font-weight: 400 700');
    expect(css).not.toContain('Outfit');
  });

  it('declares Outfit separately at 400, 700 and 800', () => {
    const css = readFileSync(join(here, 'fonts-outfit.css'), 'utf8');
    expect(fontUrls(css).map((url) => embeddedFontName(url))).toEqual([
      'Outfit-Regular.woff2',
      'Outfit-Bold.woff2',
      'Outfit-ExtraBold.woff2',
    ]);
  });

  it('points at font files that the installed packages hold', () => {
    const css = readFileSync(join(here, 'fonts.css'), 'utf8') + readFileSync(join(here, 'fonts-outfit.css'), 'utf8');
    for (const url of fontUrls(css)) {
      const [scope, pkg] = url.split('/');
      const pkgDir = dirname(require.resolve(`${scope}/${pkg}/package.json`));
      const file = join(pkgDir, url.split('/').slice(2).join('/'));
      expect(existsSync(file), file).toBe(true);
      expect(readFileSync(file).subarray(0, 4).toString('latin1')).toBe('wOF2');
    }
    expect(Object.keys(FONT_FILE_NAMES)).toHaveLength(7);
  });

  it('names font assets fonts/<Name>.woff2 and everything else assets/…, and never inlines fonts', () => {
    expect(assetFileNames({ names: ['source-serif-4-latin-800-normal.woff2'] })).toBe('fonts/SourceSerif4-ExtraBold.woff2');
    expect(assetFileNames({ name: 'ibm-plex-mono-latin-600-normal.woff2' })).toBe('fonts/IBMPlexMono-SemiBold.woff2');
    expect(assetFileNames({ names: ['index.css'] })).toBe('assets/[name]-[hash][extname]');
    expect(fontAwareInlineLimit('/x/a.woff2')).toBe(false);
    expect(fontAwareInlineLimit('/x/a.svg')).toBeUndefined();
  });
});
