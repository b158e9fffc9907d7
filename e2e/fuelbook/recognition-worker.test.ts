// The handwriting recognizer in Chromium: its worker on a tiny model of the shipped
// model's signature (made by tinyModel.py with Debian's python3-onnx), and the shipped
// PP-OCRv4 model reading printed crops.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { bundled, openRecognitionPage, type ServedFile } from './support/recognitionPage';
import { shippedModelFiles } from './support/shippedModelFiles';

const RECOGNITION = resolve(__dirname, '../../apps/fuelbook/web/src/lib/recognition');
const TINY_LIST = ['0', '1', '2', '4', 'A', ' '];

let browser: Browser;
let tinyModel: Buffer;
const scratch = freshDir('tiny-model');

beforeAll(async () => {
  execFileSync('/usr/bin/python3', [join(RECOGNITION, 'testing/tinyModel.py'), join(scratch, 'tiny.onnx')]);
  tinyModel = readFileSync(join(scratch, 'tiny.onnx'));
  browser = await launchChromium();
}, patience(120_000));
afterAll(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const js = (body: string): ServedFile => ({ body, contentType: 'text/javascript' });
const json = (value: unknown): ServedFile => ({ body: JSON.stringify(value), contentType: 'application/json' });
const sha = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');

async function tinyPage(model: Buffer, list: unknown, expectedSha = sha(tinyModel)) {
  const page = await browser.context.newPage();
  await openRecognitionPage(page, {
    '/tiny-worker.js': js(await bundled(resolve(__dirname, 'support/tinyModelWorker.ts'))),
    '/tiny/model.onnx': { body: model, contentType: 'application/octet-stream' },
    '/tiny/list.json': json(list),
  });
  const workerUrl = `/tiny-worker.js?model=/tiny/model.onnx&list=/tiny/list.json&sha256=${expectedSha}&count=${TINY_LIST.length}`;
  return { page, workerUrl };
}

async function readOn(model: Buffer, list: unknown, request: Record<string, unknown>) {
  const { page, workerUrl } = await tinyPage(model, list);
  try {
    return await page.evaluate((r) => (globalThis as any).recognitionProbe.read(r), { workerUrl, ...request });
  } finally {
    await page.close();
  }
}

const CROP = [{ key: '1:1:assetCode', text: 'A12', charClass: 'code' }];

describe('recognition worker on a tiny model', () => {
  it('reads the model\'s text, loads the model once, and lets the numeric class turn a letter into a digit', async () => {
    const outcome = await readOn(tinyModel, TINY_LIST, { crops: [...CROP, { key: '1:1:litres', text: '412', charClass: 'numeric' }, { key: '1:1:notes', text: 'x' }], twice: true });
    expect(outcome.error).toBeUndefined();
    expect(outcome.reply.results.map((r: any) => [r.key, r.rawText])).toEqual([['1:1:assetCode', 'A12'], ['1:1:litres', '412'], ['1:1:notes', 'A12']]);
    expect(outcome.reply.results[0].modelConfidence).toBeGreaterThan(0.9);
    expect(outcome.reply.results[1].modelConfidence).toBeLessThan(outcome.reply.results[0].modelConfidence);
    expect(outcome.second.modelLoadMs).toBe(outcome.reply.modelLoadMs);
  });

  const altered = () => {
    const bytes = Buffer.from(tinyModel);
    const at = bytes.indexOf('its text is fixed');
    bytes[at] = 'I'.charCodeAt(0);
    return bytes;
  };
  it.each([
    ['one altered byte of the model', altered, TINY_LIST, 'The bundled handwriting model failed its integrity check.'],
    ['a list one short', () => tinyModel, TINY_LIST.slice(1), 'The bundled handwriting character map is invalid.'],
    ['a list with a five-unit entry', () => tinyModel, [...TINY_LIST.slice(0, 5), 'ABCDE'], 'The bundled handwriting character map is invalid.'],
    ['a list that is no list', () => tinyModel, { '0': '0' }, 'The bundled handwriting character map is invalid.'],
  ])('refuses %s before any session', async (_why, model, list, message) => {
    expect(await readOn(model(), list, { crops: CROP })).toEqual({ ok: false, error: message, name: 'Error' });
  });

  it.each([
    ['before the request', 'before'],
    ['after the request was sent', 'after-send'],
  ])('rejects at once when cancelled %s', async (_why, cancel) => {
    expect(await readOn(tinyModel, TINY_LIST, { crops: CROP, cancel })).toEqual({ ok: false, error: 'Handwriting recognition was cancelled.', name: 'AbortError' });
  });

  it('rejects what is pending when disposed, and reports a worker that stopped', async () => {
    const { page, workerUrl } = await tinyPage(tinyModel, TINY_LIST);
    try {
      expect(await page.evaluate((url) => (globalThis as any).recognitionProbe.disposeAndBrokenWorker(url), workerUrl)).toEqual({
        disposed: 'Handwriting recognition was cancelled.',
        stopped: 'The local handwriting recognition worker stopped.',
      });
    } finally {
      await page.close();
    }
  });
});

describe('the shipped model', () => {
  it('reads printed "2026", "TR01" and "450" exactly', async () => {
    const page = await browser.context.newPage();
    try {
      await openRecognitionPage(page, await shippedModelFiles());
      const outcome = await page.evaluate(() => (globalThis as any).recognitionProbe.read({
        crops: [
          { key: '1:1:date', text: '2026', charClass: 'numeric' },
          { key: '1:1:assetCode', text: 'TR01', charClass: 'code' },
          { key: '1:1:litres', text: '450', charClass: 'numeric' },
        ],
      }));
      expect(outcome.error).toBeUndefined();
      expect(outcome.reply.results.map((r: any) => r.rawText)).toEqual(['2026', 'TR01', '450']);
    } finally {
      await page.close();
    }
  }, patience(180_000));
});
