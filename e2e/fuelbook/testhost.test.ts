// fuelbook's test host over HTTP: the two exports take a 100 MiB workbook as Base64
// (more than the 64 MiB other commands accept), a longer body is refused from its
// declared length before it is read, and other commands keep the 64 MiB limit.
import { connect } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let host: Testhost;
beforeAll(async () => {
  host = await startTesthost('fuelbook');
});
afterAll(async () => {
  await host?.stop();
});

// Sends only a request's head declaring `length` bytes of body, and reads the answer.
function headOnly(command: string, length: number): Promise<string> {
  const head =
    `POST /invoke/${command} HTTP/1.1\r\nHost: 127.0.0.1:${host.port}\r\nx-tolvar-token: ${host.token}\r\n` +
    `Content-Type: application/json\r\nContent-Length: ${length}\r\n\r\n`;
  return new Promise((resolve, reject) => {
    const socket = connect(host.port, '127.0.0.1', () => socket.write(head));
    let text = '';
    socket.on('data', (d) => (text += d.toString('utf8')));
    socket.on('end', () => resolve(text));
    socket.on('error', (e) => (text ? resolve(text) : reject(e)));
  });
}

function workbook(size: number): Buffer {
  const bytes = Buffer.alloc(size, 0x77);
  bytes.write('PK\x03\x04', 0, 'latin1');
  return bytes;
}

async function post(command: string, body: string): Promise<{ status: number; envelope: { ok: boolean; value?: unknown; error?: unknown } }> {
  const response = await fetch(`${host.url}/invoke/${command}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-tolvar-token': host.token },
    body,
  });
  return { status: response.status, envelope: await response.json() };
}

describe('fuelbook test host', () => {
  it('takes a 100 MiB workbook as Base64 through HTTP (one byte more is refused by the workbook check, natively tested)', async () => {
    await host.queueDialogAnswers([null]);
    const largest = workbook(104_857_600).toString('base64');
    expect(largest.length).toBe(139_810_136);
    const accepted = await post('export_diesel_evidence_workbook', JSON.stringify({ bytesBase64: largest, suggestedName: 'Pack' }));
    expect(accepted).toEqual({ status: 200, envelope: { ok: true, value: null } });
    const dialogs = (await host.opened()).filter((entry) => entry.kind === 'save_dialog');
    expect(dialogs).toEqual([
      { kind: 'save_dialog', title: 'Export accountant evidence workbook', defaultPath: 'Pack.xlsx', answer: null },
    ]);
  }, patience(120_000));

  it("refuses a body above a command's limit from its headers, before it is sent", async () => {
    const over = 140 * 1024 * 1024 + 1;
    const refused = await headOnly('export_diesel_json_backup', over);
    expect(refused.startsWith('HTTP/1.1 413 ')).toBe(true);
    expect(JSON.parse(refused.slice(refused.indexOf('\r\n\r\n') + 4))).toEqual({
      ok: false,
      error: `Invalid arguments for command export_diesel_json_backup: ${over} bytes, more than the 140 MiB this command accepts.`,
    });
    // Other commands keep the 64 MiB limit.
    const document = 64 * 1024 * 1024 + 1;
    const plain = await headOnly('save_diesel_document', document);
    expect(JSON.parse(plain.slice(plain.indexOf('\r\n\r\n') + 4))).toEqual({
      ok: false,
      error: `Invalid arguments for command save_diesel_document: ${document} bytes, more than the 64 MiB a command accepts.`,
    });
  });
});
