import { defineConfig, mergeConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// vatdesk's page, embedded in the executable: index.html, the page script and style
// sheet in assets/, the PDF library module and its worker module in assets/ (loaded
// when the first PDF is read), the shared fonts in fonts/ and the illustrations.
// The build manifest lists the script files; the native side adds their hashes to
// the page's policy.
export default defineConfig(
  mergeConfig(programViteConfig(), {
    build: { manifest: 'build-manifest.json' },
  }),
);
