import { defineConfig, mergeConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// fuelbook's page, embedded in the executable: index.html with its tab icon, the page
// script and style sheet in assets/, and the shared fonts in fonts/. The build
// manifest lists the script files; the native side adds their hashes to the page's
// policy.
export default defineConfig(
  mergeConfig(programViteConfig(), {
    build: { manifest: 'build-manifest.json' },
  }),
);
