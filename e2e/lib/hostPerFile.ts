// A host test file's native side: the program's test host started before the file's
// tests with the page's bridge pointed at it, stopped after them; each test gets a fresh
// folder (handed to `setFolder`), removed after it.
import { rmSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { freshDir } from './paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from './testhost';

export function hostPerFile(program: string, folderLabel: string, setFolder: (folder: string) => void): void {
  let host: Testhost | undefined;
  beforeAll(async () => {
    host = await startTesthost(program);
    bridgeToTesthost(host);
  });
  afterAll(async () => {
    releaseTesthostBridge();
    await host?.stop();
  });
  beforeEach(() => {
    const folder = freshDir(folderLabel);
    setFolder(folder);
    return () => rmSync(folder, { recursive: true, force: true });
  });
}
