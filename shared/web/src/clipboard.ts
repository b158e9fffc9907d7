// Copying text for the user (`copyTextToClipboard`): the asynchronous
// clipboard interface when the web view offers it, otherwise a hidden text area and
// the document's "copy" command. Rejects when the text was not copied.

export const COPY_COMMAND_FAILED = 'The browser did not copy the diagnostic text.';

export async function copyTextToClipboard(text: string): Promise<void> {
  const clipboard = typeof navigator !== 'undefined' ? navigator.clipboard : undefined;
  if (clipboard && typeof clipboard.writeText === 'function') {
    await clipboard.writeText(text);
    return;
  }
  const area = document.createElement('textarea');
  area.value = text;
  area.readOnly = true;
  area.setAttribute('readonly', '');
  area.setAttribute('aria-hidden', 'true');
  area.style.position = 'fixed';
  area.style.top = '0';
  area.style.left = '0';
  area.style.opacity = '0';
  document.body.appendChild(area);
  try {
    area.focus();
    area.select();
    area.setSelectionRange(0, text.length);
    const run = (document as { execCommand?: (command: string) => boolean }).execCommand;
    const copied = typeof run === 'function' ? run.call(document, 'copy') : false;
    if (!copied) throw new Error(COPY_COMMAND_FAILED);
  } finally {
    area.remove();
  }
}
