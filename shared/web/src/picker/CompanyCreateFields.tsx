// The first fields of a new company or register: its name (focused when the fields
// appear, cut at the name limit) and the month its financial year ends. A program
// adds its own fields as children, inside the same grid. Style hooks: ldk-label and
// ldk-input, from the program's sheet.
import { useEffect, useRef, type ReactNode } from 'react';
import { LimitedTextInput } from '../form/FormPrimitives.tsx';

export interface CompanyCreateTexts {
  name: string;
  namePlaceholder: string;
  month: string;
  monthLabel: string;
}

export interface CompanyCreateFieldsProps {
  name: string;
  month: number;
  onNameChange(name: string): void;
  onMonthChange(month: number): void;
  texts: CompanyCreateTexts;
  nameMaxLength: number;
  months: ReadonlyArray<{ value: number; label: string }>;
  className: string;
  children?: ReactNode;
}

export function CompanyCreateFields({ name, month, onNameChange, onMonthChange, texts, nameMaxLength, months, className, children }: CompanyCreateFieldsProps) {
  const nameRef = useRef<HTMLInputElement>(null);
  useEffect(() => nameRef.current?.focus(), []);
  return (
    <div className={className}>
      <label className="flex flex-col gap-1">
        <span className="ldk-label">{texts.name}</span>
        <LimitedTextInput
          ref={nameRef}
          className="ldk-input"
          value={name}
          maxLength={nameMaxLength}
          placeholder={texts.namePlaceholder}
          onValueChange={onNameChange}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="ldk-label">{texts.month}</span>
        <select className="ldk-input" aria-label={texts.monthLabel} value={month} onChange={(e) => onMonthChange(Number(e.target.value))}>
          {months.map((m) => (
            <option key={m.value} value={m.value}>
              {m.label}
            </option>
          ))}
        </select>
      </label>
      {children}
    </div>
  );
}
