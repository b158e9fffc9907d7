// Asked before a dialog with typed details is closed by Escape: the details are lost
// unless the user keeps editing. Escape here keeps editing.
import { Modal } from './Modal.tsx';

export function DiscardConfirm({ onKeep, onDiscard }: { onKeep(): void; onDiscard(): void }) {
  return (
    <Modal
      title="Discard what you typed?"
      role="alertdialog"
      onClose={onKeep}
      testId="discard-confirm"
      footer={
        <>
          <button type="button" className="adk-btn" autoFocus onClick={onKeep}>
            Keep editing
          </button>
          <button type="button" className="adk-btn-primary" onClick={onDiscard}>
            Discard
          </button>
        </>
      }
    >
      <p className="text-sm">The details you entered have not been saved and will be lost.</p>
    </Modal>
  );
}
