// Pieces the screens' forms and tables share: the red list of a refused form's
// problems, a form's submit and cancel buttons, and a table's heading row.

export function FormErrors({ errors }: { errors: readonly string[] }) {
  if (errors.length === 0) return null;
  return (
    <ul role="alert" className="list-disc pl-5 text-sm text-red-700">
      {errors.map((error, index) => (
        <li key={index}>{error}</li>
      ))}
    </ul>
  );
}

export function FormButtons({ submitLabel, onCancel }: { submitLabel: string; onCancel?: () => void }) {
  return (
    <div className="flex gap-2">
      <button type="submit" className="btn-primary">
        {submitLabel}
      </button>
      {onCancel ? (
        <button type="button" className="btn-secondary" onClick={onCancel}>
          Cancel
        </button>
      ) : null}
    </div>
  );
}

export function HeadingRow({ headings }: { headings: readonly string[] }) {
  return (
    <tr className="border-0 border-b border-solid border-line">
      {headings.map((heading) => (
        <th key={heading} className="th">
          {heading}
        </th>
      ))}
    </tr>
  );
}
