// Runs inside assetdesk's real page: the road from the picker to a new register, an
// asset added through the wizard and disposed of, and back to the picker. Each stage is
// reported through the message dialog, which the window records; the script then waits
// a moment so that the test can take its screenshot.
(async () => {
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const report = (stage, extra = {}) => window.__TOLVAR__.invoke('dialog:message', { options: { message: JSON.stringify({ stage, ...extra }) } });
  async function waitFor(find, what) {
    for (let i = 0; i < 200; i++) {
      const found = find();
      if (found) return found;
      await sleep(100);
    }
    throw new Error('not found: ' + what);
  }
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((el) => el.textContent.trim() === text);
  const button = (text) => waitFor(() => byText('button', text) || document.querySelector(`button[aria-label="${text}"]`), text);
  const field = (label) =>
    waitFor(() => {
      const l = [...document.querySelectorAll('label')].find((el) => el.textContent.replace('*', '').trim() === label);
      return l && document.getElementById(l.htmlFor);
    }, label);
  const setValue = (el, value) => {
    const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    el.focus();
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  const type = async (label, value) => setValue(await field(label), value);
  const click = async (text) => (await button(text)).click();
  const textShown = (text) => waitFor(() => document.body.innerText.includes(text), text);
  try {
    await textShown('Your registers');
    await report('picker-empty');
    await click('Create your first register');
    await type('Company name', 'Acme & Sons (Pty) Ltd');
    await click('Create register');
    await textShown('Acme & Sons (Pty) Ltd');
    await click('Assets');
    await click('Add Asset');
    await type('Asset Name', 'Dell Latitude 5540 Laptop');
    await type('Asset Category', 'Computer');
    await click('Next: Dates');
    await click('Next: Financials');
    const cost = await field('Purchase Cost');
    setValue(cost, 'R 15 000.00');
    cost.blur();
    await type('Residual Value', '0');
    await type('Useful Life (years)', '3');
    await click('Next: Tax & Compliance');
    await click('Next: Leasing');
    await click('Save Asset');
    await textShown('COMP0001');
    await report('asset-list');
    await sleep(6000);
    await click('Dispose COMP0001');
    await click('Next: Disposal Details');
    const date = await field('Disposal Date');
    const now = new Date();
    const today = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
    setValue(date, today);
    date.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await type('Disposal Reason', 'Replaced by a newer model');
    await click('Next: Financial Impact');
    await click('Next: Confirmation');
    (await waitFor(() => document.querySelector('input[type=checkbox]'), 'confirmation')).click();
    await click('Confirm Disposal');
    await textShown('No active assets on the register.');
    document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 }));
    await sleep(100);
    await click('Switch register');
    await click('Confirm switch register');
    await textShown('1 asset · FY end February');
    await report('picker');
    await sleep(2500);
    await report('done');
  } catch (error) {
    await report('failed', { error: String(error), text: document.body.innerText.slice(0, 600) });
  }
})();
