import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
// A relative path: Vite bundles it into the config (a package import would be left to Node).
import { assetFileNames, fontAwareInlineLimit } from '../../../shared/web/src/vite-fonts.ts';

// leasedesk's page, embedded in the executable: index.html with its theme script
// (the shell allows it by its hash), the script and style sheet in assets/ and the
// seven shared font files in fonts/. Relative asset paths, nothing fetched from a network.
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
