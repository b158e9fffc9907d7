// What a field parser answers: a typed value or null, its domain confidence, the
// readings it weighed and its doubts. Parsers never raise.

export type FieldValue = string | number | boolean | null;

export interface Alternative {
  value: FieldValue;
  score: number;
  source: string;
}

export interface ParsedField {
  value: FieldValue;
  confidence: number;
  alternatives: Alternative[];
  warnings: string[];
  exact: boolean;
}

export function noValue(confidence: number, warning: string, alternatives: Alternative[] = []): ParsedField {
  return { value: null, confidence, alternatives, warnings: [warning], exact: false };
}

export interface RegisterEntry {
  code: string;
  name: string;
  active: boolean;
}

/** What a reading is checked against: the sheet's week and the company's registers. */
export interface ParsingContext {
  weekStart: string;
  weekEnd: string;
  assets: RegisterEntry[];
  activities: RegisterEntry[];
  operators: RegisterEntry[];
  locations: RegisterEntry[];
}
