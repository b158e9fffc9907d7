import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
// A relative path: Vite bundles it into the config (a package import would be left to Node).
import { assetFileNames, fontAwareInlineLimit } from '../../../shared/web/src/vite-fonts.ts';

// toolhub's page, embedded in the executable: index.html,
// the script and style sheet in assets/, the brand mark in brand/ (from public/) and
// the four shared font files in fonts/. Relative asset paths, nothing fetched from a
// network, no inline script (the policy allows only 'self' scripts).
export default defineConfig({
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
});
