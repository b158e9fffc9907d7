// The head row of a report table: the first column's title on the left, the figures'
// titles on the right.
export function ReportTableHead({ head }: { head: readonly string[] }) {
  return (
    <thead>
      <tr>
        {head.map((h, i) => (
          <th key={h} className={i === 0 ? '' : 'text-right'}>
            {h}
          </th>
        ))}
      </tr>
    </thead>
  );
}
