import { defineConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// scrubber's page, embedded in the executable: index.html, the script and style sheet
// in assets/ and the shared font files in fonts/. No inline script (the policy allows
// only 'self' scripts).
export default defineConfig(programViteConfig());
