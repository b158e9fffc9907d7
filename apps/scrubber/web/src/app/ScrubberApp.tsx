// The program's first page: its name and what it is for. The project screens are
// drawn here once they exist.
export function ScrubberApp() {
  return (
    <main className="mx-auto flex min-h-screen max-w-3xl flex-col justify-center gap-3 px-8">
      <h1 className="text-3xl font-semibold">Tolvar Scrubber</h1>
      <p className="text-base" style={{ color: 'var(--muted)' }}>
        Local pseudonymisation tool for accounting and audit documents.
      </p>
    </main>
  );
}
