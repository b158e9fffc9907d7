import { defineConfig } from 'vite';

// leasedesk's page, embedded in the executable. For now a placeholder that mounts
// nothing and calls no command; relative asset paths, nothing fetched from a network.
export default defineConfig({
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
  },
});
