// The page's one error line: upload, preflight, scan and save failures, as sentences.
export function ErrorLine({ error }: { error: string | null }) {
  if (!error) return null;
  return (
    <p className="adk-alert" role="alert" data-testid="smart-import-error">
      {error}
    </p>
  );
}
