// What a screen hands the new-tank form and what the form gives back: the tank pages and
// the onboarding wizard take the form as a component of this shape.
import type { ComponentType } from 'react';
import type { Tank } from './model/document.ts';
import type { TankDraft } from './model/setup.ts';

export interface TankFormProps {
  existingTanks: readonly Tank[];
  /** Called with the draft; answers the error texts, empty or nothing on success. */
  onSubmit(draft: Required<TankDraft>): string[] | void;
  submitLabel?: string;
  onCancel?: () => void;
}

export type TankFormComponent = ComponentType<TankFormProps>;
