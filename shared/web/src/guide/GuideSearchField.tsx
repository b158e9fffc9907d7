export function GuideSearchField(props: { label: string; value: string; onChange: (v: string) => void }) {
  return (
    <label className="block" data-guide-target="guide-search">
      <span className="sr-only">{props.label}</span>
      <input
        type="search"
        value={props.value}
        placeholder="Search for a task or question"
        onChange={(e) => props.onChange(e.target.value)}
        className="w-full rounded border border-line bg-paper px-3 py-2"
      />
    </label>
  );
}
