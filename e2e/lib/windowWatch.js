// Runs inside a program's real page and drives nothing: on F9 it reports the focused
// control's name and the page's text through the message dialog, which the window
// records, so a test working the window by key presses can see where it is.
(() => {
  let n = 0;
  const nameOf = (el) => {
    if (!el || el === document.body) return '';
    const aria = el.getAttribute('aria-label');
    if (aria) return aria.trim();
    const label = el.labels && el.labels[0];
    if (label) return label.textContent.replace(/\*\s*$/, '').trim();
    return (el.textContent || '').trim();
  };
  window.addEventListener(
    'keydown',
    (event) => {
      if (event.key !== 'F9') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const el = document.activeElement;
      const message = JSON.stringify({
        n: ++n,
        focus: nameOf(el),
        tag: el ? el.tagName : '',
        value: el && 'value' in el ? String(el.value) : null,
        expanded: el ? el.getAttribute('aria-expanded') : null,
        text: document.body.innerText.slice(0, 6000),
      });
      window.__TOLVAR__.invoke('dialog:message', { options: { message } });
    },
    true,
  );
})();
