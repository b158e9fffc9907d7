// The page build every program shares, for its vite.config.ts:
//   import { defineConfig } from 'vite';
//   import { programViteConfig } from '../../../shared/web/src/vite-config.ts';
//   export default defineConfig(programViteConfig());
// (a relative path: Vite bundles the config with what it imports, while a package
// import would be left to Node, which cannot load .ts). The page is embedded in the
// executable and served by path: relative asset paths, output in dist/, ES2022, no
// module-preload polyfill, nothing fetched from a network, and the shared fonts under
// their fixed names in fonts/, never inlined (vite-fonts.ts).
import react from '@vitejs/plugin-react';
import type { UserConfig } from 'vite';
import { assetFileNames, fontAwareInlineLimit } from './vite-fonts.ts';

export function programViteConfig(): UserConfig {
  return {
    base: './',
    plugins: [react()],
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      target: 'es2022',
      modulePreload: { polyfill: false },
      assetsInlineLimit: fontAwareInlineLimit,
      rollupOptions: { output: { assetFileNames } },
    },
  };
}
