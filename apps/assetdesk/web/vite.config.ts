import { defineConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// assetdesk's page, embedded in the executable: index.html, the scripts and style
// sheet in assets/ and the seven shared font files in fonts/. No inline script (the
// policy allows only 'self' scripts).
export default defineConfig(programViteConfig());
