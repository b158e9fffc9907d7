// leasedesk's commands as the page calls them: names, argument keys and reply types.
import { invokeCommand } from './invoke.ts';
import type {
  AppConfig,
  CompanyProfile,
  GeneratePortfolioReportingRequest,
  LeaseInput,
  LeasePortfolio,
  LeasePortfolioView,
  PortfolioReportingSnapshot,
  WorkspaceState,
} from './types.ts';

export const commands = {
  getCompanies: () => invokeCommand<WorkspaceState>('get_companies'),
  createCompany: (name: string, framework: string, financialYearEndMonth: number) =>
    invokeCommand<CompanyProfile>('create_company', { name, framework, financialYearEndMonth }),
  setActiveCompany: (id: string) => invokeCommand<WorkspaceState>('set_active_company', { id }),
  deleteCompany: (id: string) => invokeCommand<WorkspaceState>('delete_company', { id }),
  deleteEntityWithArchive: (entityId: string) => invokeCommand<WorkspaceState>('delete_entity_with_archive', { entityId }),
  getLeases: () => invokeCommand<LeasePortfolioView>('get_leases'),
  saveLease: (id: string | null, activeCompanyId: string, input: LeaseInput) =>
    invokeCommand<LeasePortfolioView>('save_lease', { request: { id, activeCompanyId, input } }),
  deleteLease: (id: string, activeCompanyId: string) =>
    invokeCommand<LeasePortfolio>('delete_lease', { request: { id, activeCompanyId } }),
  deleteLeaseWithArchive: (leaseId: string, activeCompanyId: string) =>
    invokeCommand<LeasePortfolio>('delete_lease_with_archive', { leaseId, activeCompanyId }),
  modifyLease: (leaseId: string, activeCompanyId: string, modification: unknown) =>
    invokeCommand<LeasePortfolioView>('modify_lease', { request: { leaseId, activeCompanyId, modification } }),
  getAppConfig: () => invokeCommand<AppConfig>('get_app_config'),
  saveAppConfig: (config: AppConfig) => invokeCommand<null>('save_app_config', { config }),
  exportAuditTrailCsv: (contents: string, suggestedName: string) =>
    invokeCommand<string | null>('export_audit_trail_csv', { contents, suggestedName }),
};

// The year-end snapshot of the active company's leases; a refusal rejects with the
// command's error object {code, message}.
export function generateConsolidatedDisclosure(companyId: string, reportingDate: string): Promise<PortfolioReportingSnapshot> {
  const request: GeneratePortfolioReportingRequest = { companyId, reportingDate };
  return invokeCommand<PortfolioReportingSnapshot>('generate_consolidated_disclosure', { request });
}
