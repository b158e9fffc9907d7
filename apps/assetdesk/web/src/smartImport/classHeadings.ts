// The words a register uses for its classes: heading texts that name a class, the
// generic headings that name none, and the description keywords tried when the
// row carries no better evidence.
import { normaliseLabel } from '../import/cellText.ts';
import { ASSET_CLASS_ORDER } from '../model/assetClasses.ts';

const SECTION_LABELS: ReadonlyArray<[string, readonly string[]]> = [
  ['Land', ['land', 'grond']],
  ['Buildings', ['buildings', 'building', 'geboue', 'gebou']],
  ['Leasehold Improvements', ['leasehold improvements', 'leasehold improvement', 'huurverbeterings', 'verbeterings aan gehuurde eiendom']],
  ['WIP / Capital Work in Progress', [
    'kapitaalwerk aan die gang', 'werk in proses', 'work in progress', 'capital work in progress', 'construction in progress',
    'assets under construction', 'wip', 'cwip',
  ]],
  ['Computer', [
    'computers', 'computer', 'computer equipment', 'it equipment', 'rekenaars', 'rekenaar', 'rekenaar toerusting',
    'rekenaarstoerusting', 'it toerusting',
  ]],
  ['Machinery', ['machinery', 'plant and equipment', 'plant equipment', 'masjinerie', 'masjiene', 'masjienerie', 'masjinerie en toerusting', 'aanleg en toerusting']],
  ['Motor vehicles', [
    'motor vehicles', 'motor vehicle', 'vehicles', 'vehicle', 'trailers', 'motorvoertuie', 'motor voertuig', 'motorvoertuig',
    'voertuie', 'voertuig', 'sleepwaens', 'bakkies', 'bakkie', 'bakkies & trucks', 'bakkies and trucks', 'bakkies en trucks',
    'trailors', 'trailor',
  ]],
  ['Furniture & fittings', ['furniture', 'furniture and fittings', 'fixtures and fittings', 'fittings', 'meubels en toebehore', 'meubels en toebehoure', 'meubels']],
  ['Office equipment', ['office equipment', 'kantoortoerusting', 'kantoor toerusting']],
  ['Farming equipment', ['farming equipment', 'farm equipment', 'plaastoerusting', 'plaas toerusting', 'plaasimplemente', 'trekkers', 'trekker', 'tractors', 'tractor']],
  ['Irrigation & water infrastructure', [
    'irrigation', 'irrigation and water infrastructure', 'besproeiing', 'besproeiingstoerusting', 'water infrastruktuur',
    'besproeiing en water infrastruktuur',
  ]],
  ['Small tools & loose equipment', ['small tools', 'small tools and loose equipment', 'loose tools', 'klein gereedskap', 'los gereedskap']],
  ['Security systems', ['security', 'security systems', 'security equipment', 'cctv', 'sekuriteit', 'sekuriteitstelsel']],
  ['Shopfitting & signage', ['shopfitting', 'shopfitting and signage', 'shop fittings', 'signage', 'winkeltoebehore', 'winkelrakke']],
  ['Kitchen & catering equipment', ['kitchen equipment', 'kitchen and catering equipment', 'catering equipment', 'kombuistoerusting', 'spyseniertoerusting']],
  ['Medical & laboratory equipment', ['medical equipment', 'medical and laboratory equipment', 'laboratory equipment', 'mediese toerusting', 'laboratoriumtoerusting']],
  ['Solar & renewable energy plant', ['solar', 'solar plant', 'solar and renewable energy plant', 'renewable energy', 'sonkrag', 'sonkragaanleg', 'hernubare energie']],
  ['Manufacturing plant', ['manufacturing plant', 'manufacturing', 'production plant', 'vervaardiging', 'vervaardigingstoerusting', 'produksieaanleg']],
  ['Other PPE', ['other ppe', 'other property plant and equipment']],
];

/** Every class name and section label, normalised, to its class. */
export const HEADING_MAP: ReadonlyMap<string, string> = new Map([
  ...ASSET_CLASS_ORDER.map((name) => [normaliseLabel(name), name] as const),
  ...SECTION_LABELS.flatMap(([assetClass, labels]) => labels.map((label) => [normaliseLabel(label), assetClass] as const)),
]);

export const GENERIC_HEADINGS: ReadonlySet<string> = new Set(['equipment', 'toerusting', 'other', 'fixed assets other', 'fixed assets - other'].map(normaliseLabel));

export interface FallbackGroup {
  assetClass: string;
  keywords: readonly string[];
  confidence: 'medium' | 'low';
}

export const FALLBACK_GROUPS: readonly FallbackGroup[] = [
  { assetClass: 'Irrigation & water infrastructure', confidence: 'medium', keywords: ['irrigation pump', 'besproeiing pomp', 'borehole', 'bore hole', 'water pipeline'] },
  { assetClass: 'Farming equipment', confidence: 'medium', keywords: ['tractor', 'trekker', 'harvester', 'combine', 'plough', 'ploeg'] },
  { assetClass: 'Farming equipment', confidence: 'low', keywords: ['john deere', 'massey ferguson', 'case ih', 'new holland'] },
  {
    assetClass: 'Motor vehicles', confidence: 'medium',
    keywords: [
      'toyota land cruiser', 'land cruiser', 'landcruiser', 'land rover', 'range rover', 'hilux', 'amarok', 'navara', 'fortuner',
      'sprinter', 'np200', 'panel van', 'kombi', 'minibus', 'vragmotor', 'bakkie', 'truck', 'vehicle', 'vin', 'registration',
    ],
  },
  {
    assetClass: 'Motor vehicles', confidence: 'low',
    keywords: ['toyota', 'ford', 'isuzu', 'volkswagen', 'nissan', 'hyundai', 'mercedes', 'mahindra', 'mitsubishi', 'scania', 'hino', 'iveco'],
  },
  { assetClass: 'Computer', confidence: 'medium', keywords: ['laptop', 'desktop', 'server', 'computer', 'printer/scanner', 'printer scanner', 'tablet', 'dell', 'hp probook'] },
  { assetClass: 'Office equipment', confidence: 'medium', keywords: ['aircon', 'air conditioner', 'copier', 'projector', 'telephone', 'pbx'] },
  { assetClass: 'Furniture & fittings', confidence: 'medium', keywords: ['desk', 'chair', 'table', 'shelf', 'cabinet', 'furniture'] },
  { assetClass: 'Buildings', confidence: 'medium', keywords: ['warehouse', 'factory building', 'building extension'] },
  { assetClass: 'Leasehold Improvements', confidence: 'medium', keywords: ['leasehold', 'tenant improvement', 'fit out', 'fitout'] },
  { assetClass: 'Land', confidence: 'medium', keywords: ['erf', 'stand', 'vacant land'] },
  { assetClass: 'Machinery', confidence: 'medium', keywords: ['lathe', 'press', 'compressor', 'machine'] },
];

export const AMBIGUOUS_DESCRIPTIONS: ReadonlySet<string> = new Set(['pump', 'property', 'cold room', 'equipment', 'other', 'fixed assets other']);

/** Keywords that name a class outright when the description holds them. */
export const DIRECT_DESCRIPTION_KEYWORDS: ReadonlyArray<[string, readonly string[]]> = [
  ['Motor vehicles', ['motor vehicle', 'motor vehicles', 'vehicle', 'vehicles', 'truck', 'bakkie']],
  ['Computer', ['computer', 'computers', 'laptop', 'desktop']],
  ['Furniture & fittings', ['furniture and fittings', 'furniture & fittings', 'furniture']],
  ['Machinery', ['machinery']],
];

export const isStandardClass = (name: string): boolean => ASSET_CLASS_ORDER.some((standard) => normaliseLabel(standard) === normaliseLabel(name));
