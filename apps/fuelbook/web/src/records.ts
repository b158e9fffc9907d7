// fuelbook's wire records: what its commands take and answer.

export type EntityKind = 'client' | 'sample_demo';

export interface WorkspaceEntityMeta {
  id: string;
  name: string;
  createdAt: string;
  updatedAt: string;
  kind: EntityKind;
}

export interface SampleDemoSession {
  demoEntityId: string;
  returnEntityId: string;
}

/** The list of companies, the open one and the revision two open windows compare. */
export interface DieselWorkspace {
  schemaVersion: number;
  revision: number;
  activeEntityId: string;
  entities: WorkspaceEntityMeta[];
  demoSession: SampleDemoSession | null;
}

export interface WorkspaceLoadReply {
  workspace: DieselWorkspace;
  recoveryNotice: string | null;
  dataDir: string;
  migratedLegacy: boolean;
}

export interface DocumentLoadReply {
  document: unknown;
  recoveryNotice: string | null;
  recoveredFromBackup: boolean;
  dataDir: string;
}

/** A returned sheet's PDF filed as the active company's managed evidence. */
export interface ManagedPdfEvidence {
  originalFilename: string;
  managedPath: string;
  sha256: string;
  sizeBytes: number;
  alreadyExisted: boolean;
}

/** A file kept in a company's folder, named relative to it. */
export interface RetainedFile {
  relativePath: string;
  mimeType: string;
  /** 64 lower-case hexadecimal digits. */
  sha256: string;
  sizeBytes: number;
}
