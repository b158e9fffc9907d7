// The pages that fill the window: the entity landing, the register ("dashboard"), a
// lease's detail page and the system audit log.
export type Page = 'entities' | 'dashboard' | 'detail' | 'audit';
