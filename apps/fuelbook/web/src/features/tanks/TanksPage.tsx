// The "Diesel tanks" page: the register of tanks with adding, editing, deactivating and
// reactivating, or the reconciliation view of one tank. It keeps only which panel is
// open; every change goes through the document's update.
import { useState } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { addTankToDocument, createTank, openingSourceAccountId, type TankDraft } from '../../lib/model/setup.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { NewTankForm } from '../../components/NewTankForm.tsx';
import { TankEditPanel } from './TankEditPanel.tsx';
import { TankRegister } from './TankRegister.tsx';
import { TankReconciliationView } from './TankReconciliationView.tsx';
import { applyTankEdit, setTankActive } from './tankEdits.ts';

type Panel = { kind: 'none' } | { kind: 'new' } | { kind: 'edit'; tankId: string };

const newTankFor = (doc: DieselDocument, draft: TankDraft) =>
  createTank({
    existingTanks: doc.tanks,
    accounts: doc.accounts,
    movements: doc.movements,
    openingSourceAccountId: openingSourceAccountId(doc.accounts),
    draft,
  });

export function TanksPage() {
  const { doc, updateDoc } = useDocument();
  const [panel, setPanel] = useState<Panel>({ kind: 'none' });
  const [reconTankId, setReconTankId] = useState<string | null>(null);

  if (reconTankId !== null) {
    return <TankReconciliationView tankId={reconTankId} onBack={() => setReconTankId(null)} />;
  }

  const addTank = (draft: TankDraft): string[] => {
    const checked = newTankFor(doc, draft);
    if (!checked.ok) return checked.errors;
    // Built again from the latest document, so the new tank joins exactly what is stored.
    updateDoc((latest) => {
      const created = newTankFor(latest, draft);
      return created.ok ? addTankToDocument(latest, created.result) : latest;
    });
    setPanel({ kind: 'none' });
    return [];
  };

  const editing = panel.kind === 'edit' ? doc.tanks.find((t) => t.id === panel.tankId) : undefined;

  return (
    <div className="space-y-6">
      <HelperPanel title="Diesel tanks">
        Each tank is a diesel bank account with a short code (TA1, TA2, …). Weekly issue sheets are generated per tank and reconciled to the weekly dip.
        Add tanks here before printing sheets.
      </HelperPanel>
      {panel.kind === 'new' ? (
        <NewTankForm existingTanks={doc.tanks} onSubmit={addTank} onCancel={() => setPanel({ kind: 'none' })} />
      ) : (
        <div>
          <button type="button" className="btn-primary" onClick={() => setPanel({ kind: 'new' })}>
            Add tank
          </button>
        </div>
      )}
      {editing ? (
        <TankEditPanel
          key={editing.id}
          tank={editing}
          movements={doc.movements}
          onCancel={() => setPanel({ kind: 'none' })}
          onSave={(draft) => {
            updateDoc((latest) => applyTankEdit(latest, editing.id, draft));
            setPanel({ kind: 'none' });
          }}
        />
      ) : null}
      <TankRegister
        tanks={doc.tanks}
        movements={doc.movements}
        onReconcile={setReconTankId}
        onEdit={(tankId) => setPanel({ kind: 'edit', tankId })}
        onSetActive={(tankId, active) => updateDoc((latest) => setTankActive(latest, tankId, active))}
      />
    </div>
  );
}
