// taxdesk's first page: the program's heading and how many workbooks are saved on
// this computer.
import { useEffect, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';

type Listing = { kind: 'loading' } | { kind: 'listed'; count: number } | { kind: 'failed'; text: string };

function listingLine(listing: Listing): string {
  if (listing.kind === 'loading') return 'Looking for saved workbooks…';
  if (listing.kind === 'failed') return `Could not list workbooks: ${listing.text}`;
  if (listing.count === 0) return 'No workbooks are saved on this computer yet.';
  return listing.count === 1 ? '1 workbook is saved on this computer.' : `${listing.count} workbooks are saved on this computer.`;
}

export function App() {
  const [listing, setListing] = useState<Listing>({ kind: 'loading' });
  useEffect(() => {
    let live = true;
    call('get_tax_workbooks').then(
      (reply) => live && setListing({ kind: 'listed', count: reply.workbooks.length }),
      (error: unknown) => live && setListing({ kind: 'failed', text: errorText(error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  return (
    <main className="tax-start">
      <p className="tax-eyebrow">Tolvar Tools</p>
      <h1 className="tax-title">Taxdesk</h1>
      <p className="tax-lede">Company income tax computations, one workbook per company and year.</p>
      <p className="tax-listing" data-testid="tax-listing">
        {listingLine(listing)}
      </p>
    </main>
  );
}
