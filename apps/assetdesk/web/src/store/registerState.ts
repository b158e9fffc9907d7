// The register store's state and the reducer that changes it.
import type { AssetRegister } from '../model/register.ts';

export interface AssetState {
  register: AssetRegister | null;
  activeRegisterPath: string | null;
  isLoading: boolean;
  isSaving: boolean;
  error: string | null;
  lastBackupAt: Date | null;
}

export const INITIAL_ASSET_STATE: AssetState = {
  register: null,
  activeRegisterPath: null,
  isLoading: false,
  isSaving: false,
  error: null,
  lastBackupAt: null,
};

export type RegisterEvent =
  | { type: 'SET_LOADING'; value: boolean }
  | { type: 'SET_SAVING'; value: boolean }
  | { type: 'SET_ERROR'; value: string | null }
  | { type: 'SET_LAST_BACKUP'; at: Date }
  | { type: 'REGISTER_LOADED'; register: AssetRegister; path: string }
  | { type: 'REGISTER_CLEARED' }
  | { type: 'REGISTER_UPDATED'; register: AssetRegister };

export function registerReducer(state: AssetState, event: RegisterEvent): AssetState {
  switch (event.type) {
    case 'SET_LOADING':
      return { ...state, isLoading: event.value };
    case 'SET_SAVING':
      return { ...state, isSaving: event.value };
    case 'SET_ERROR':
      return { ...state, error: event.value, isLoading: false, isSaving: false };
    case 'SET_LAST_BACKUP':
      return { ...state, lastBackupAt: event.at };
    case 'REGISTER_LOADED':
      return { ...state, register: event.register, activeRegisterPath: event.path, isLoading: false, error: null, lastBackupAt: null };
    case 'REGISTER_CLEARED':
      return INITIAL_ASSET_STATE;
    case 'REGISTER_UPDATED':
      return { ...state, register: event.register, isSaving: false };
  }
}
