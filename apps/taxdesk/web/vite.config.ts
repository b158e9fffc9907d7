import { defineConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// taxdesk's page, embedded in the executable: index.html, the page script and style
// sheet in assets/, and the shared fonts in fonts/.
export default defineConfig(programViteConfig());
