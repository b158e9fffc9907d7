// What the guide host asks of the Current Tax and Deferred Tax pages when it moves the shell
// to a place, and what those pages tell it back. The pages read it with `useGuidePageRequests`.
import { createContext, useContext } from 'react';
import type { GuideHelper } from './taxGuideTypes.ts';

export interface GuidePageRequests {
  /** Issued anew (new key) each time the guide leads to Current Tax; `helper` opens that worksheet, none closes them. */
  helperRequest: { key: number; helper: GuideHelper | null } | null;
  /** Issued anew each time the guide leads to Deferred Tax. */
  workspaceRequest: { key: number; expanded: boolean } | null;
  /** Set while the guide is parked and for the one render after returning to the page. */
  suppressInitialCompile: boolean;
  onHelperChange: (helper: GuideHelper | null) => void;
  onExpandedChange: (expanded: boolean) => void;
}

export const GuidePageRequestsContext = createContext<GuidePageRequests>({
  helperRequest: null,
  workspaceRequest: null,
  suppressInitialCompile: false,
  onHelperChange: () => undefined,
  onExpandedChange: () => undefined,
});

export const useGuidePageRequests = () => useContext(GuidePageRequestsContext);
