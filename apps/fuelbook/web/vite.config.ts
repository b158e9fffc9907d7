import { defineConfig, mergeConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';
import { handwritingModelConfig } from './handwritingModelFiles.ts';

// fuelbook's page, embedded in the executable: index.html with its tab icon, the page
// script and style sheet in assets/, and the shared fonts in fonts/. The build
// manifest lists the script files; the native side adds their hashes to the page's
// policy. The handwriting model, its character list and the runtime's WebAssembly
// binary are files of the build too.
export default defineConfig(
  mergeConfig(mergeConfig(programViteConfig(), handwritingModelConfig()), {
    build: { manifest: 'build-manifest.json' },
  }),
);
