// The import guide: migrating an old register, the tax update engine, and why rows show
// errors. The page behind does not scroll while it is open.
import { useBodyScrollLock } from '../components/useBodyScrollLock.ts';
import { Modal } from '../components/Modal.tsx';

export function ImportGuideDialog({ onClose }: { onClose(): void }) {
  useBodyScrollLock();
  return (
    <Modal
      title="How to import assets"
      wide
      testId="import-guide"
      subtitle={
        <>
          <span className="block text-xs font-bold uppercase tracking-widest">Import guide</span>
          Templates, migrations, tax updates, and troubleshooting.
        </>
      }
      onClose={onClose}
      footer={
        <button type="button" className="adk-btn-primary" onClick={onClose}>
          Got it
        </button>
      }
    >
      <section className="space-y-1 text-sm">
        <h3 className="font-bold">Migrating an old register</h3>
        <p>
          The best path is the <strong>Accounting Template</strong>. Download it and paste your existing assets into the matching worksheet tabs — each tab is an
          asset class. Give every asset a unique <strong>Reference / Code</strong> so its row can be identified when you import again.
        </p>
        <p>
          <strong>Purchase and take-on dates are optional.</strong> Leave them blank when you do not know them and add them later from the asset register.
        </p>
      </section>
      <section className="space-y-1 text-sm">
        <h3 className="font-bold">The tax update engine</h3>
        <p>
          Export the pre-filled <strong>Tax Template</strong> from the open register, complete the tax fields and upload it again.{' '}
          <strong>Tolvar looks for matching asset codes in your register.</strong>
        </p>
        <p>
          <strong>Instead of creating duplicates, it safely merges the tax data into the existing assets.</strong> Matched rows show the blue{' '}
          <span className="rounded bg-blue-100 px-1.5 text-blue-800">Update</span> badge, and only their tax fields are written.
        </p>
      </section>
      <section className="space-y-1 text-sm">
        <h3 className="font-bold">Why errors show up</h3>
        <p>
          Rows that fail validation show a red <span className="rounded bg-red-100 px-1.5 text-red-800">Error</span> badge. Common causes:
        </p>
        <ul className="ml-5 list-disc space-y-0.5">
          <li>
            <strong>Missing mandatory fields.</strong> A name, class or cost is blank.
          </li>
          <li>
            <strong>Bad formatting.</strong> Currency symbols such as R or $ in the raw cell data.
          </li>
          <li>
            <strong>Empty rows.</strong> Purely empty rows are ignored, but stray spaces count as data.
          </li>
          <li>
            <strong>Hover for details.</strong> The badge&apos;s tooltip names the column at fault.
          </li>
        </ul>
      </section>
    </Modal>
  );
}
