// The download step on a page against a running assetdesk-testhost: a write that
// fails shows its native sentence in the page's error line and nothing claims a save;
// a cancel stays quiet; a save writes the bytes.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { useState } from 'react';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../../e2e/lib/paths';
import { startTesthost, type Testhost } from '../../../../../../e2e/lib/testhost';
import { DownloadStep } from './DownloadStep.tsx';
import { ErrorLine } from './ErrorLine.tsx';

let host: Testhost;
let out: string;
beforeAll(async () => {
  host = await startTesthost('assetdesk');
  out = freshDir('assetdesk-clean-download');
  (window as unknown as { __TOLVAR__: unknown }).__TOLVAR__ = {
    kind: 'testhost',
    async invoke(command: string, args: Record<string, unknown> = {}) {
      const reply = await host.invoke(command, args);
      if (reply.ok) return reply.value;
      throw reply.error;
    },
  };
});
afterAll(async () => {
  delete (window as unknown as { __TOLVAR__?: unknown }).__TOLVAR__;
  await host?.stop();
});
afterEach(cleanup);

const BYTES = new Uint8Array([80, 75, 5, 6, 1, 2, 3]);

function Page() {
  const [error, setError] = useState<string | null>(null);
  return (
    <>
      <ErrorLine error={error} />
      <DownloadStep sourceName="messy.xlsx" enabled build={async () => BYTES} onError={setError} />
    </>
  );
}

const saveDialogs = async () => (await host.opened()).filter((o) => o.kind === 'save_dialog').length;

/** One press of the button, settled: the dialog was asked and the button is back. */
async function download() {
  const before = await saveDialogs();
  fireEvent.click(screen.getByRole('button', { name: 'Download Clean Tolvar Import Template' }));
  await waitFor(async () => expect(await saveDialogs()).toBe(before + 1));
  await waitFor(() => expect((screen.getByRole('button', { name: 'Download Clean Tolvar Import Template' }) as HTMLButtonElement).disabled).toBe(false));
}

describe('downloading the clean workbook', () => {
  it('shows the native sentence when the write fails, and never a save', async () => {
    const blocker = join(out, 'plain-file');
    writeFileSync(blocker, 'not a folder');
    const target = join(blocker, 'messy_tolvar_clean_template.xlsx');
    await host.queueDialogAnswers([target]);
    render(<Page />);
    await download();
    const line = await screen.findByTestId('smart-import-error');
    expect(line.textContent).toBe('Cannot create directory: Not a directory');
    expect(screen.queryByTestId('smart-import-saved')).toBeNull();
    expect(existsSync(target)).toBe(false);
  });

  it('stays quiet when the dialog is cancelled, and saves the bytes to a chosen path', async () => {
    render(<Page />);
    await host.queueDialogAnswers([null]);
    await download();
    expect(screen.queryByTestId('smart-import-error')).toBeNull();
    expect(screen.queryByTestId('smart-import-saved')).toBeNull();

    const target = join(out, 'clean.xlsx');
    await host.queueDialogAnswers([target]);
    await download();
    expect((await screen.findByTestId('smart-import-saved')).textContent).toBe(`Clean import template saved to ${target}.`);
    expect(new Uint8Array(readFileSync(target))).toEqual(BYTES);
    expect(screen.queryByTestId('smart-import-error')).toBeNull();
  });
});
