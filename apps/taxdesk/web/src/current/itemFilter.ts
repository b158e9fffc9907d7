// The item picker's list for a query: label-and-group matches first, keyword matches
// after, each in their order; and where a group heading goes.
export interface PickerOption {
  value: string;
  label: string;
  group: string;
  keywords?: string;
}

export function filterPickerOptions(options: readonly PickerOption[], query: string): PickerOption[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [...options];
  const byLabel = options.filter((option) => `${option.label} ${option.group}`.toLowerCase().includes(q));
  const byKeyword = options.filter((option) => !byLabel.includes(option) && (option.keywords ?? '').toLowerCase().includes(q));
  return [...byLabel, ...byKeyword];
}

/** The headings of a listed run of options: a heading wherever the group changes. */
export function groupHeadings(options: readonly PickerOption[]): (string | undefined)[] {
  return options.map((option, index) => (index === 0 || options[index - 1]!.group !== option.group ? option.group : undefined));
}
