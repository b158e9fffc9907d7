import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'leasedesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
