// "Open this page in the app", inert while the host program must keep the user where they
// are; the program words why (`blocked`).
export function OpenPageButton(props: { enabled: boolean; onClick: () => void; blocked?: { label: string; reason: string } }) {
  if (!props.enabled) {
    return (
      <button
        type="button"
        aria-disabled="true"
        title={props.blocked?.reason}
        className="cursor-not-allowed rounded border border-line px-2 text-muted"
      >
        {props.blocked?.label ?? 'Open this page in the app'}
      </button>
    );
  }
  return (
    <button type="button" onClick={props.onClick} className="rounded border border-line px-2">
      Open this page in the app
    </button>
  );
}
