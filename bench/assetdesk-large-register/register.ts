// The large register both benchmarks open: generated assets in a data folder with the
// terms accepted, and the picker's road into it.
import type { Page } from 'playwright-core';
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { acceptedConfig, writeRegister } from '../../e2e/assetdesk/fixtures.ts';

export const REGISTER_NAME = 'Large Register';

export function seedLargeRegister(dataDir: string, count: number): void {
  acceptedConfig(dataDir);
  writeRegister(dataDir, 'large', REGISTER_NAME, generateAssets(count, 20261215, 2));
}

/** Opens the register from the picker and waits for its dashboard. */
export async function openRegisterFromPicker(page: Page, url: string): Promise<void> {
  await page.goto(url + '/');
  await page.getByRole('button', { name: REGISTER_NAME, exact: true }).click();
  await page.getByTestId('health-status').waitFor();
  await page.getByText('Cost by asset class').waitFor();
}
