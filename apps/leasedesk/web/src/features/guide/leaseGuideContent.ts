// The lease guide: chapters, screenshots, troubleshooting topics and the settings of its copy
// of the Guide Centre. The slides are in leaseGuideSlides.ts.
import { createGuideContent, type GuideChapter, type GuideScreenshot, type GuideTroubleshootingEntry } from '@tolvar/web/guide/guideContent.ts';
import type { GuideStageTexts } from '@tolvar/web/guide/stageTexts.ts';
import { leaseGuideSlides } from './leaseGuideSlides.ts';

export const guideContentVersion = '2026.07.29.3';
export const GUIDE_FOLDER = './guide/lease/';

export const guideChapters: GuideChapter[] = [
  ['controls', 'Start with the Leasedesk', 3],
  ['company-framework', 'Company and framework choice', 3],
  ['register', 'Register home and portfolio', 4],
  ['rate-source', 'Enter the lease agreement', 5],
  ['compile-readiness', 'Compile, save, and confirm readiness', 4],
  ['outputs', 'Review one lease', 4],
  ['lifecycle', 'Modifications and product boundaries', 4],
  ['disclosures', 'Consolidated Disclosures', 3],
  ['export-audit', 'Export, audit, and help', 4],
].map(([id, title, estimatedMinutes], i) => ({ id: id as string, title: title as string, order: i + 1, estimatedMinutes: estimatedMinutes as number }));

export const topRailTargets = [
  'company-active',
  'company-switcher',
  'disclosures-reporting-date',
  'header-guide',
  'header-system-audit',
  'lease-export-csv',
  'lease-output-tabs',
  'lease-result-status',
  'register-tab-disclosures',
  'sample-demo-indicator',
];

const HO = { leaseId: 'guide-lease-ho-ibr' };
const shot = (id: string, page: string, altText: string, targetIds: string[], scenarioId: string, extra: Partial<GuideScreenshot> = {}): GuideScreenshot => ({
  id, page, altText, targetIds, scenarioId, expectedVisibleText: [], ...extra,
});

export const guideScreenshots: GuideScreenshot[] = [
  shot('register-ifrs', 'dashboard', 'Lease register for Tolvar Demo Properties showing sample guide leases, framework and rate badges, portfolio totals, and the Guide control.', ['company-switcher', 'company-active', 'register-table', 'register-add-lease', 'header-guide', 'sample-demo-indicator'], 'properties-register', { expectedVisibleText: ['HO-2026-01', 'FLT-2026-04'] }),
  shot('register-sme', 'dashboard', 'Lease register for Tolvar Demo Fleet with the IFRS for SMEs framework badge visible on the active company.', ['company-switcher', 'company-framework-badge'], 'fleet-register', { expectedVisibleText: ['VAN-2026-02'] }),
  shot('register-badges', 'dashboard', 'Lease register row badges showing framework and rate-basis labels for HO-2026-01.', ['register-row-framework', 'register-row-rate'], 'properties-register'),
  shot('register-totals', 'dashboard', 'Portfolio totals strip on the lease register for Tolvar Demo Properties.', ['register-portfolio-totals'], 'properties-register'),
  shot('company-create-ifrs', 'dashboard', 'Create-company panel with February financial year-end and framework selection for a Full IFRS or IFRS for SMEs reporting entity.', ['company-create', 'company-framework'], 'properties-register', { captureState: 'create-company' }),
  shot('persona-select', 'detail', 'New-lease discount-rate basis choices with incremental borrowing and implicit-rate options before the lease form opens.', ['persona-options', 'persona-continue'], 'new-lease'),
  shot('detail-ibr', 'detail', 'Head-office IBR lease form for HO-2026-01 with rate basis and compile/save actions.', ['lease-rate-source', 'lease-compile', 'lease-save'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-contract-period', 'detail', 'Contract identity and lease-period fields for the sample head-office lease HO-2026-01.', ['lease-contract-period'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-payment-terms', 'detail', 'Discount-rate basis and ordinary payment-term fields for the sample head-office lease HO-2026-01.', ['lease-payment-terms', 'lease-rate-source'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-ibr-fields', 'detail', 'IBR justification and related rate fields on the HO-2026-01 lease form.', ['lease-ibr-fields'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-ibr-status', 'detail', 'Verified result status strip for HO-2026-01.', ['lease-result-status'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-ibr-export', 'detail', 'Individual lease CSV export control for the verified saved calculation on HO-2026-01.', ['lease-export-csv'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-implicit', 'detail', 'Delivery bakkie lease FLT-2026-04 showing the calculated implicit Rate basis and cash-price fields.', ['lease-rate-source', 'lease-implicit-fields'], 'bakkie-detail', { navigateOptions: { leaseId: 'guide-lease-bakkie' } }),
  shot('detail-sme', 'detail', 'SME van lease VAN-2026-02 showing the IFRS for SMEs framework badge and classification test controls.', ['lease-framework-badge', 'lease-sme-test'], 'van-detail', { navigateOptions: { leaseId: 'guide-lease-sme-van' } }),
  shot('detail-preview', 'detail', 'Lease detail for HO-2026-01 with an unsaved preview result labelled separately from a verified saved result.', ['lease-result-status'], 'ho-detail', { navigateOptions: HO, captureState: 'unsaved-preview' }),
  shot('detail-ibr-schedule', 'detail', 'Lease output tabs open on the amortisation schedule for verified IBR lease HO-2026-01.', ['lease-output-tabs', 'lease-amortisation'], 'ho-detail', { navigateOptions: HO, captureState: 'tab-amortisation' }),
  shot('detail-ibr-journals', 'detail', 'Lease output tabs open on journals for verified IBR lease HO-2026-01.', ['lease-output-tabs', 'lease-journals'], 'ho-detail', { navigateOptions: HO, captureState: 'tab-journals' }),
  shot('detail-ibr-disclosure', 'detail', 'Lease output tabs open on the individual disclosure note for verified IBR lease HO-2026-01.', ['lease-output-tabs', 'lease-disclosure'], 'ho-detail', { navigateOptions: HO, captureState: 'tab-disclosure' }),
  shot('detail-mod-open', 'detail', 'Saved lease HO-2026-01 showing the Add modification control on the lease form.', ['lease-add-modification'], 'ho-detail', { navigateOptions: HO }),
  shot('detail-mod-dialog', 'detail', 'Add modification dialog for HO-2026-01 with Reason for change selection and Apply modification action.', ['modification-type', 'modification-confirm'], 'ho-detail', { navigateOptions: HO, captureState: 'modification-dialog' }),
  shot('disclosures-tab', 'dashboard', 'Consolidated Disclosures tab with the Financial year-end control on the lease register.', ['register-tab-disclosures', 'disclosures-reporting-date'], 'properties-disclosures', { navigateOptions: { tab: 'disclosures' } }),
  shot('disclosures-scope', 'dashboard', 'Consolidated Disclosures reporting scope for Tolvar Demo Properties with included and excluded counts.', ['disclosures-scope'], 'properties-disclosures', { navigateOptions: { tab: 'disclosures' } }),
  shot('disclosures-exclusions', 'dashboard', 'Excluded leases list on Consolidated Disclosures showing HO-2025-09 outside portfolio totals.', ['disclosures-exclusions'], 'properties-disclosures', { navigateOptions: { tab: 'disclosures' } }),
  shot('system-audit', 'audit', 'System audit log showing sample create-entity and create-lease events.', ['audit-log'], 'audit'),
  shot('system-audit-entry', 'dashboard', 'Register header showing the System Audit Log entry control.', ['header-system-audit'], 'properties-register'),
  shot('guide-landing', 'dashboard', 'Guide Centre landing with Quick Tour, Complete Walkthrough, and Troubleshooting route choices.', ['guide-quick-tour', 'guide-complete', 'guide-troubleshooting'], 'properties-register', { captureState: 'open-guide-landing' }),
  shot('guide-troubleshooting', 'dashboard', 'Guide Centre troubleshooting list with question-based topics linked to relevant lease program slides.', ['guide-troubleshooting-list'], 'properties-register', { captureState: 'open-guide-troubleshooting' }),
];

const topic = (id: string, question: string, slideIds: string[], searchTerms: string[], answer: string): GuideTroubleshootingEntry => ({
  id, question, answer, slideIds, searchTerms, page: '',
});

export const guideTroubleshootingTopics: GuideTroubleshootingEntry[] = [
  topic('open-guide', 'How do I open the Guide Centre without changing my leases?', ['welcome-guide-centre', 'control-routes', 'troubleshooting'], ['guide', 'open', 'tour', 'walkthrough', 'help'],
    'Select Guide from the register header. Choose Quick Tour, Complete Walkthrough, or Troubleshooting, then return to the same register or lease when you finish. Opening or reading the guide does not change lease records.'),
  topic('switch-company', 'Why do my leases disappear after I switch company?', ['company-switcher', 'company-framework-sme'], ['company', 'switch', 'entity', 'fleet', 'properties'],
    'The register is scoped to the active reporting entity. Select the reporting entity that owns the lease, then confirm its name before adding or opening leases. Guide screenshots use Tolvar Demo Properties and Tolvar Demo Fleet as fictional examples only.'),
  topic('choose-rate-source', 'Which discount-rate basis should I choose when adding a lease?', ['persona-selector', 'rate-ibr', 'rate-implicit-calc'], ['rate', 'IBR', 'implicit', 'basis', 'discount'],
    'Choose the basis supported by reviewed evidence: calculated implicit uses cash price and lease cash flows; contract-stated implicit accepts an approved rate stated in the contract; IBR requires an approved borrowing rate and written justification. Tolvar never infers the basis. Stop and ask the responsible accountant when the evidence is unclear.'),
  topic('preview-vs-saved', 'What is the difference between Unsaved preview and Verified saved calculation?', ['compile-actions', 'readiness-verified', 'readiness-preview'], ['stale', 'preview', 'verified', 'save', 'compile', 'unsaved'],
    'Compile shows an Unsaved preview for the current draft. Save Lease validates, compiles, and stores the result; after success the status reads Verified saved calculation. If inputs change, compile again to review the draft and save only after review.'),
  topic('validation-blockers', 'Where do I fix a blocked Compile or Save action?', ['compile-actions', 'readiness-preview'], ['validation', 'attention', 'error', 'blocked', 'focus', 'inline', 'required'],
    'Use the “This lease needs attention” summary at the top of the form. Its links move to affected fields, the same message appears inline, and focus goes to the first blocking correction. Your other entered values stay in place. After correcting the fields, retry Compile or Save Lease.'),
  topic('export-blocked', 'Why is Export CSV blocked on the lease?', ['readiness-verified', 'case-export', 'compile-actions'], ['export', 'csv', 'blocked', 'verified', 'download'],
    'Individual lease CSV export requires a Verified saved calculation. If the status says Unsaved preview, review the draft, select Save Lease, confirm Verified saved calculation, then use Export CSV.'),
  topic('portfolio-exclusions', 'Why is a lease missing from Consolidated Disclosures totals?', ['portfolio-exclusions', 'disclosures-tab', 'modification-types', 'register-totals'], ['exclusion', 'combined', 'disclosures', 'scope', 'modification'],
    'Open Consolidated Disclosures and compare the included count with the exclusions list. A lease can remain on the register but stay outside portfolio totals when its current lifecycle state is not eligible for the snapshot.'),
  topic('sme-vs-ifrs-ui', 'Why do SME leases show different fields than Full IFRS leases?', ['company-framework-ifrs', 'company-framework-sme', 'rate-sme-fields'], ['SME', 'IFRS', 'framework', 'classification', 'fields'],
    'Framework choice on the company controls which form fields appear. IFRS for SMEs entities show classification test controls; Full IFRS entities use the Full IFRS field set. Switch company or review the create-company framework choice.'),
];

export const guideChecklist = [
  'Signed lease agreement and payment schedule',
  'Reporting entity, accounting framework, and financial year end',
  'Commencement date, contract end date, and lease term',
  'Payment amount, timing, escalation, and any rent-free periods',
  'Reviewed discount-rate evidence and cash price where applicable',
  'Reviewer support for classification, elections, and modifications',
];

export const guidePageEntrySlides: Record<string, string> = {
  dashboard: 'register-list',
  detail: 'persona-selector',
  audit: 'system-audit',
};

export const LEASE_STAGE_TEXTS: GuideStageTexts = {
  loadingManifest: 'Loading screenshot manifest…',
  manifestFailed: () => 'The offline screenshot manifest could not be loaded. The complete written steps and callout explanations remain available.',
  missingImage: (title) => `The guide asset for “${title}” is missing. You can still use the complete written steps on this slide.`,
  stageLabel: 'Zoomable guide screenshot. Use the arrow keys to pan after zooming.',
  imageLoading: 'Loading high-resolution guide image…',
  imageFailed: 'Image could not load',
  footnote: (w, h) => `${w} × ${h} offline guide image. Use zoom, then drag to pan. Numbered explanations below remain complete without the hotspots.`,
};

export const leaseGuideContent = createGuideContent({
  contentVersion: guideContentVersion,
  folder: GUIDE_FOLDER,
  texts: {
    eyebrow: 'Tolvar Leasedesk',
    lead: 'Follow the Leasedesk from reviewed contract information to calculations, journals, disclosures, and export. Screenshots use clearly labelled fictional data, and reading the guide never changes or saves a lease.',
    searchLabel: 'Search the Lease Guide Centre',
    newcomerTitle: '',
    newcomerText: '',
    quickTourMinutes: 'About 10–15 minutes',
    quickTourText: 'Follow one Full IFRS lease from company selection through inputs, saving, outputs, disclosures, and export.',
    troubleshootingText: 'Find plain-language answers when inputs, saving, results, disclosures, or export are unclear.',
    openPageBlocked: {
      label: 'Current lease draft protected',
      reason: 'Close the guide and finish or save the current lease before opening a different app page.',
    },
  },
  stage: { texts: LEASE_STAGE_TEXTS },
  chapters: guideChapters,
  screenshots: guideScreenshots,
  slides: leaseGuideSlides,
  pageEntrySlides: guidePageEntrySlides,
  troubleshooting: guideTroubleshootingTopics.map((t) => ({ ...t, page: leaseGuideSlides.find((s) => s.id === t.slideIds[0])?.page ?? '' })),
  beforeYouBegin: guideChecklist,
  topRailTargets,
});
