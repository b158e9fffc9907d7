// Build-time helpers for the shared fonts: the font files referenced by
// fonts.css and fonts-outfit.css are written to the build output under their fixed
// names, in the folder `fonts`, never inlined as data: URLs (the programs'
// content security policies do not allow them for fonts) and never hashed.
//
// In a program's vite.config.ts:
//   build: { assetsInlineLimit: fontAwareInlineLimit, rollupOptions: { output: { assetFileNames } } }

/** @fontsource file name → embedded file name. */
export const FONT_FILE_NAMES: Readonly<Record<string, string>> = {
  'ibm-plex-mono-latin-400-normal.woff2': 'IBMPlexMono-Regular.woff2',
  'ibm-plex-mono-latin-600-normal.woff2': 'IBMPlexMono-SemiBold.woff2',
  'source-sans-3-latin-wght-normal.woff2': 'SourceSans3-Variable.woff2',
  'source-serif-4-latin-800-normal.woff2': 'SourceSerif4-ExtraBold.woff2',
  'outfit-latin-400-normal.woff2': 'Outfit-Regular.woff2',
  'outfit-latin-700-normal.woff2': 'Outfit-Bold.woff2',
  'outfit-latin-800-normal.woff2': 'Outfit-ExtraBold.woff2',
};

interface AssetInfo {
  name?: string;
  names?: readonly string[];
}

function baseName(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] ?? path;
}

/** The embedded name of a font file, or null when the file is not a shared font. */
export function embeddedFontName(file: string): string | null {
  return FONT_FILE_NAMES[baseName(file)] ?? null;
}

/** Rollup `output.assetFileNames`: shared fonts go to fonts/<Name>.woff2, the rest to assets/. */
export function assetFileNames(info: AssetInfo): string {
  const names = [...(info.names ?? []), ...(info.name ? [info.name] : [])];
  for (const name of names) {
    const font = embeddedFontName(name);
    if (font) return `fonts/${font}`;
  }
  return 'assets/[name]-[hash][extname]';
}

/** Vite `build.assetsInlineLimit`: never inline a font; other assets keep Vite's default. */
export function fontAwareInlineLimit(file: string): boolean | undefined {
  return /\.(woff2?|ttf|otf)$/i.test(file) ? false : undefined;
}
