import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ArchiveConfirmDialog } from './ArchiveConfirmDialog.tsx';

afterEach(cleanup);

function renderDialog(confirming: boolean) {
  const onCancel = vi.fn();
  const onConfirm = vi.fn();
  render(
    <ArchiveConfirmDialog
      open
      title="Archive & Delete"
      message="Deleting this record is permanent."
      detail="HO-1 · Cape Office Parks"
      confirming={confirming}
      error="Deletion aborted: Archive not saved."
      onCancel={onCancel}
      onConfirm={onConfirm}
    />,
  );
  return { onCancel, onConfirm };
}

describe('ArchiveConfirmDialog', () => {
  it('names itself by its title, describes itself by its message and cancels on Escape or a backdrop press', () => {
    const { onCancel, onConfirm } = renderDialog(false);
    const dialog = screen.getByRole('alertdialog', { name: 'Archive & Delete' });
    expect(dialog.getAttribute('aria-describedby')).toBe('confirm-delete-message');
    expect(dialog.textContent).toContain('HO-1 · Cape Office Parks');
    expect(dialog.textContent).toContain('Deletion aborted: Archive not saved.');
    fireEvent.click(screen.getByRole('button', { name: 'Save Archive & Delete' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
    // A press that starts inside the box and ends on the backdrop is not a dismissal.
    const overlay = screen.getByRole('presentation');
    fireEvent.pointerDown(dialog);
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(1);
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(2);
  });

  it('ignores Escape and the backdrop while the archive is being saved', () => {
    const { onCancel } = renderDialog(true);
    const confirm = screen.getByRole('button', { name: 'Saving archive…' }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.keyDown(document, { key: 'Escape' });
    const overlay = screen.getByRole('presentation');
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(onCancel).not.toHaveBeenCalled();
  });

  it('starts on Cancel, keeps Tab inside, and gives focus back to the opener when it closes', () => {
    function Page({ open }: { open: boolean }) {
      return (
        <>
          <button type="button">Delete</button>
          <button type="button">Behind</button>
          <ArchiveConfirmDialog open={open} title="Archive & Delete" message="Permanent." onCancel={() => {}} onConfirm={() => {}} />
        </>
      );
    }
    const { rerender } = render(<Page open={false} />);
    const opener = screen.getByRole('button', { name: 'Delete' });
    opener.focus();
    rerender(<Page open />);
    const cancel = screen.getByRole('button', { name: 'Cancel' });
    const confirm = screen.getByRole('button', { name: 'Save Archive & Delete' });
    expect(document.activeElement).toBe(cancel);

    fireEvent.keyDown(confirm, { key: 'Tab' });
    confirm.focus();
    fireEvent.keyDown(confirm, { key: 'Tab' });
    expect(document.activeElement).toBe(cancel);
    fireEvent.keyDown(cancel, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(confirm);
    // From the page behind, Tab enters the dialog.
    screen.getByRole('button', { name: 'Behind' }).focus();
    fireEvent.keyDown(document.activeElement!, { key: 'Tab' });
    expect(document.activeElement).toBe(cancel);

    rerender(<Page open={false} />);
    expect(document.activeElement).toBe(opener);
  });
});
