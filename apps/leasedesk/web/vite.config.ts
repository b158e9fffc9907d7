import { defineConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// leasedesk's page, embedded in the executable: index.html with its theme script (the
// shell allows it by its hash), the script and style sheet in assets/ and the seven
// shared font files in fonts/.
export default defineConfig(programViteConfig());
