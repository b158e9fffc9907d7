import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';

export default defineProject({
  plugins: [react()],
  test: {
    name: 'vatdesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
