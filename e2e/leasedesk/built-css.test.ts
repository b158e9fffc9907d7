import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { builtCss, classesIn, sharedClassesMissing, sharedFilesUsedBy } from '../lib/builtStyles';

describe("leasedesk's built style sheet", () => {
  it('holds every class of the shared components the page uses', async () => {
    expect(await sharedClassesMissing('leasedesk')).toEqual([]);
  });

  it('holds the date calendar, the dialogs and the form primitives', () => {
    const used = sharedFilesUsedBy(resolve(__dirname, '../../apps/leasedesk/web/src/main.tsx')).map((f) => f.replace(/.*shared\/web\/src\//, ''));
    expect(used).toEqual(expect.arrayContaining(['LiveDateInput.tsx', 'dialog/ArchiveConfirmDialog.tsx', 'form/FormPrimitives.tsx']));
    const built = classesIn(builtCss('leasedesk'));
    for (const name of ['tolvar-date-popup', 'tolvar-date-grid', 'tolvar-date-day-selected', 'ldk-modal-archive', 'ldk-toggle-check-on']) {
      expect([name, built.has(name)]).toEqual([name, true]);
    }
  });
});
