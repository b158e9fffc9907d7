// The full-window dialog the current tax page opens a worksheet in.
import type { ReactNode } from 'react';
import { FullWindowDialog } from '../components/FullWindowDialog.tsx';

export interface WorksheetDialogProps {
  title: string;
  targetId: string;
  onOpenGuide?: () => void;
  onClose: () => void;
  children: ReactNode;
}

export function WorksheetDialog({ title, targetId, onOpenGuide, onClose, children }: WorksheetDialogProps) {
  return (
    <FullWindowDialog
      title={title}
      targetId={targetId}
      closeLabel="Close worksheet"
      onClose={onClose}
      headerExtra={
        onOpenGuide && (
          <button type="button" className="tax-button" onClick={onOpenGuide}>
            Guide
          </button>
        )
      }
      footer={
        <button type="button" className="tax-button tax-button-primary" onClick={onClose}>
          Done
        </button>
      }
    >
      <div className="tax-worksheet-body">{children}</div>
    </FullWindowDialog>
  );
}
