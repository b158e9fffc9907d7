import { defineConfig } from 'vite';
import { programViteConfig } from '../../../shared/web/src/vite-config.ts';

// toolhub's page, embedded in the executable: index.html, the script and style sheet in
// assets/, the brand mark in brand/ (from public/) and the four shared font files in
// fonts/. No inline script (the policy allows only 'self' scripts).
export default defineConfig(programViteConfig());
