// Helpers handed to a scenario's steps inside the window's page (as `t`), and the script
// that runs one step each time the benchmark presses F6, reporting to the window's
// "tolvarProbe" handler (recorded when TOLVAR_TEST_RECORD is set).
const HELPERS = `{
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  // Resolves with what \`find\` gives once it gives something, looking once a frame;
  // fails after \`ms\` milliseconds with \`what\` in its message.
  waitFor(find, what, ms = 300000) {
    const start = performance.now();
    return new Promise((resolve, reject) => {
      const look = () => {
        let found;
        try { found = find(); } catch (error) { reject(error); return; }
        if (found) resolve(found);
        else if (performance.now() - start > ms) reject(new Error('not found within ' + ms + ' ms: ' + what));
        else setTimeout(look, 16);
      };
      look();
    });
  },
  // The first visible button (or link, or element of role button) whose text or
  // accessible label starts with \`name\`.
  button(name, scope = document) {
    return [...scope.querySelectorAll('button, a, [role="button"], [role="tab"], [role="menuitem"], [role="option"]')].find((b) => {
      const text = (b.getAttribute('aria-label') ?? b.textContent ?? '').trim();
      return text.startsWith(name) && b.getClientRects().length > 0 && !b.disabled;
    });
  },
  text(text, scope = document.body) {
    const walker = document.createTreeWalker(scope, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.textContent.includes(text) && node.parentElement.getClientRects().length > 0) return node.parentElement;
    }
    return null;
  },
  async clickButton(name, scope) {
    const b = await this.waitFor(() => this.button(name, scope), 'a button "' + name + '"');
    b.click();
    return b;
  },
  // Sets a text field's value the way typing does, so React sees it.
  type(field, value) {
    const proto = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : field instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(field, value);
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.dispatchEvent(new Event('change', { bubbles: true }));
  },
  // Two frames: whatever the last change drew has been laid out and painted.
  frames: () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))),
  elements: () => document.getElementsByTagName('*').length,
}`;

export function pageScript(steps: string): string {
  return `
(() => {
  const report = (data) => window.webkit.messageHandlers.tolvarProbe.postMessage(JSON.stringify(data));
  const t = ${HELPERS};
  const steps = (${steps})(t);
  let next = 0;
  let running = false;
  document.addEventListener('keydown', async (event) => {
    if (event.key !== 'F6') return;
    event.preventDefault();
    event.stopPropagation();
    if (running) return;
    running = true;
    const index = next++;
    try {
      const shown = await steps[index]();
      await t.frames();
      report({ stage: 'screen', index, elements: t.elements(), ...shown });
    } catch (error) {
      report({ stage: 'failed', index, error: String(error && error.stack ? error.message + ' ' + error.stack : error) });
    }
    running = false;
  }, true);
  report({ stage: 'loaded', steps: steps.length });
})();
`;
}
