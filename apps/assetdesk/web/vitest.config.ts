import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';

export default defineProject({
  plugins: [react()],
  test: {
    name: 'assetdesk-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
