// "Open this page in the app", inert while the host program must keep the user where they are.
export function OpenPageButton(props: { enabled: boolean; onClick: () => void }) {
  if (!props.enabled) {
    return (
      <button
        type="button"
        aria-disabled="true"
        title="Close the guide and finish or save the current lease before opening a different app page."
        className="cursor-not-allowed rounded border border-line px-2 text-muted"
      >
        Current lease draft protected
      </button>
    );
  }
  return (
    <button type="button" onClick={props.onClick} className="rounded border border-line px-2">
      Open this page in the app
    </button>
  );
}
