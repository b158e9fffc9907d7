// The asset label: a QR code of the asset's details in plain text, printed alone.
import { QRCodeSVG } from 'qrcode.react';
import { Modal } from '../components/Modal.tsx';
import type { Asset } from '../model/asset.ts';
import { qrLabelText } from '../lib/qrLabel.ts';

export function printAssetLabel(): void {
  document.body.classList.add('printing-asset-label');
  const done = () => {
    document.body.classList.remove('printing-asset-label');
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
  // Where printing returns without an "afterprint", the class still goes.
  setTimeout(done, 1000);
}

export function AssetLabel({ asset }: { asset: Asset }) {
  return (
    <div className="flex items-center gap-4">
      <div className="adk-print-label flex flex-col items-center gap-1 bg-white p-2 text-black">
        <QRCodeSVG value={qrLabelText(asset)} level="M" marginSize={0} size={128} />
        <span className="adk-mono text-sm font-bold">{asset.code}</span>
        <span className="text-xs">{asset.name}</span>
      </div>
      <div className="space-y-2">
        <p className="adk-label">Asset Label</p>
        <p className="adk-help">Scan to read asset details in plain text.</p>
        <button type="button" className="adk-btn" onClick={printAssetLabel}>
          Print Label
        </button>
      </div>
    </div>
  );
}

export function QrLabelDialog({ asset, onClose }: { asset: Asset; onClose(): void }) {
  return (
    <Modal
      title="Asset Label"
      subtitle={<span className="adk-mono">{asset.code}</span>}
      onClose={onClose}
      footer={
        <>
          <button type="button" className="adk-btn" onClick={onClose}>
            Close
          </button>
          <button type="button" className="adk-btn-primary" onClick={printAssetLabel}>
            Print Label
          </button>
        </>
      }
    >
      <div className="adk-print-label flex flex-col items-center gap-2 bg-white p-3 text-black" data-testid="qr-label">
        <QRCodeSVG value={qrLabelText(asset)} level="M" marginSize={0} size={160} />
        <span className="adk-mono font-bold">{asset.code}</span>
        <span>{asset.name}</span>
      </div>
      <p className="adk-help text-center">Scan to read asset details in plain text.</p>
    </Modal>
  );
}
