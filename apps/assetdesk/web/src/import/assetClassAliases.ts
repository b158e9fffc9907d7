// The words and phrases (English and Afrikaans) that name each asset class in client
// registers, in the order they are tried. Entries marked exact decide a class only
// when they are the whole text.

export interface AliasEntry {
  assetClass: string;
  alias: string;
  exactOnly?: true;
}

const GROUPS: Array<[string, boolean, string[]]> = [
  ['Land', false, ['land', 'erf', 'stand', 'plot', 'property land', 'grond']],
  ['Buildings', false, ['building', 'buildings', 'commercial building', 'warehouse', 'factory building', 'property building', 'structure', 'premises', 'commercial property', 'outbuilding', 'geboue', 'gebou', 'plaasstoor', 'skuur', 'graansilo']],
  ['Buildings', true, ['werkswinkel']],
  ['Leasehold Improvements', false, ['leasehold improvements', 'leasehold improvement', 'tenant improvements', 'leasehold', 'fitout', 'fit out', 'leasehold building improvements', 'building improvements', 'buildings improvements', 'lease improvements', 'tenant improv', 'lease improv', 'build improv', 'building improv']],
  ['WIP / Capital Work in Progress', false, ['wip', 'cwip', 'work in progress', 'work-in-progress', 'capital work in progress', 'assets under construction', 'construction in progress']],
  ['Computer', false, ['computer', 'computers', 'computer equipment', 'it equipment', 'laptop', 'desktop', 'server', 'printer scanner', 'printer/scanner', 'comp', 'pc', 'tablet', 'it equip']],
  ['Machinery', false, ['machinery', 'plant', 'press', 'lathe']],
  ['Motor vehicles', false, ['motor vehicles', 'motor vehicle', 'vehicles', 'vehicle', 'car', 'bakkie', 'truck', 'fleet', 'toyota', 'land cruiser', 'motor', 'van', 'bus', 'motorbike', 'motorcycle', 'motorfiets']],
  ['Motor vehicles', true, ['voertuie', 'vehicles', 'vehicle', 'voertuig']],
  ['Furniture & fittings', false, ['furniture and fittings', 'furniture & fittings', 'furniture', 'fittings', 'desk', 'chair', 'table', 'carpet', 'shelf', 'shelves', 'furnishings', 'meubels', 'kantoormeubels']],
  ['Office equipment', false, ['office equipment', 'office equip', 'copier', 'projector', 'telephone', 'pbx', 'aircon', 'air conditioner', 'printer', 'scanner', 'fax', 'photocopier', 'airconditioner', 'airconditioners', 'aircondition']],
  ['Farming equipment', false, ['farming equipment', 'farm equipment', 'tractor', 'trekker', 'harvester', 'combine', 'john deere', 'farm equip', 'implement', 'plow', 'plough', 'thresher', 'ploeg', 'stroper', 'plaas toerusting', 'landbou toerusting', 'plaastoerusting', 'landboutoerusting']],
  ['Irrigation & water infrastructure', false, ['irrigation and water infrastructure', 'irrigation & water infrastructure', 'irrigation', 'water infrastructure', 'borehole', 'bore hole', 'dam', 'pipeline', 'irrigation pump', 'water pump', 'water supply', 'water pipe', 'irrig', 'irrigasie', 'irrigated', 'irrigate', 'water inf', 'besproeiing', 'spilpunt', 'boorgat', 'water infrastruktuur', 'besproeiingstelsel', 'waterinfrastruktuur']],
  ['Small tools & loose equipment', false, ['small tools', 'loose tools', 'hand tools', 'power tools', 'sundry tools', 'small equipment', 'consumable tools', 'klein gereedskap', 'los gereedskap', 'handgereedskap', 'kraggereedskap', 'loose equipment', 'small tools and loose equipment', 'toolbox', 'tool kit']],
  ['Small tools & loose equipment', true, ['tools', 'tool', 'gereedskap']],
  ['Security systems', false, ['security system', 'security equipment', 'cctv', 'camera', 'cameras', 'surveillance', 'alarm', 'alarm system', 'access control', 'electric fence', 'electric fencing', 'beams', 'gate motor', 'intercom', 'sekuriteit', 'sekuriteitstelsel', 'alarmstelsel', 'kameras', 'toegangsbeheer', 'kamerastelsel', 'elektriese heining', 'hekmotor', 'interkom', 'heining', 'fence', 'fencing', 'security systems', 'burglar alarm', 'security cameras', 'nvr', 'dvr', 'security']],
  ['Shopfitting & signage', false, ['shopfitting', 'shop fittings', 'shopfit', 'store fittings', 'display unit', 'display units', 'display stand', 'shelving', 'counters', 'signage', 'sign', 'signs', 'signboard', 'illuminated sign', 'winkeltoebehore', 'winkelrakke', 'uitstalrakke', 'rakke', 'toonbank', 'tekens', 'naambord', 'advertensiebord', 'ligbord', 'shopfitting and signage', 'shop fitting', 'shop front', 'signwriting']],
  ['Kitchen & catering equipment', false, ['kitchen equipment', 'catering equipment', 'fridge', 'refrigerator', 'freezer', 'oven', 'stove', 'hob', 'deep fryer', 'cold room', 'coffee machine', 'dishwasher', 'extraction hood', 'kombuistoerusting', 'spyseniertoerusting', 'yskas', 'vrieskas', 'oond', 'stoof', 'koelkamer', 'skottelgoedwasser', 'kombuis toerusting', 'kitchen and catering equipment', 'microwave', 'urn']],
  ['Medical & laboratory equipment', false, ['medical equipment', 'dental equipment', 'dental chair', 'surgical equipment', 'laboratory equipment', 'lab equipment', 'x-ray', 'ultrasound', 'sterilizer', 'autoclave', 'centrifuge', 'microscope', 'mediese toerusting', 'tandheelkundige toerusting', 'laboratoriumtoerusting', 'sterilisator', 'mikroskoop', 'medical and laboratory equipment', 'xray', 'steriliser', 'ecg', 'defibrillator']],
  ['Solar & renewable energy plant', false, ['solar', 'solar panel', 'solar panels', 'solar system', 'solar plant', 'solar installation', 'pv', 'photovoltaic', 'inverter', 'renewable energy', 'sonkrag', 'sonpanele', 'sonkragstelsel', 'sonkragaanleg', 'hernubare energie', 'omsetter', 'solar geyser', 'solar water heating', 'sonkrag geiser', 'sonkrag pomp', 'solar and renewable energy plant']],
  ['Manufacturing plant', false, ['manufacturing plant', 'production equipment', 'production plant', 'factory equipment', 'process plant', 'processing equipment', 'vervaardigingstoerusting', 'produksietoerusting', 'fabriekstoerusting', 'manufacturing equipment', 'furnace']],
  ['Other PPE', true, ['other ppe', 'other property plant and equipment', 'other equipment', 'miscellaneous ppe']],
  ['Motor vehicles', false, ['motorvoertuie', 'motorvoertuig', 'sleepwaens']],
  ['Computer', false, ['rekenaar', 'rekenaars', 'rekenaar toerusting', 'rekenaarstoerusting', 'it toerusting']],
  ['Machinery', false, ['masjinerie', 'masjiene', 'masjienerie', 'masjinerie en toerusting', 'aanleg en toerusting']],
  ['Office equipment', false, ['kantoortoerusting', 'kantoor toerusting']],
  ['Farming equipment', false, ['plaasimplemente']],
  ['Irrigation & water infrastructure', false, ['besproeiingstoerusting']],
  ['Leasehold Improvements', false, ['huurverbeterings', 'verbeterings aan gehuurde eiendom']],
  ['WIP / Capital Work in Progress', false, ['kapitaalwerk aan die gang', 'werk in proses']],
  ['Manufacturing plant', false, ['vervaardiging', 'produksieaanleg', 'manufacturing']],
];

export const ASSET_CLASS_ALIASES: readonly AliasEntry[] = GROUPS.flatMap(([assetClass, exactOnly, aliases]) =>
  aliases.map((alias): AliasEntry => (exactOnly ? { assetClass, alias, exactOnly: true } : { assetClass, alias })),
);

export const GENERIC_CLASS_WORDS: readonly string[] = [
  'equipment', 'toerusting', 'machine', 'masjien', 'assets', 'bates', 'tools', 'gereedskap', 'system', 'stelsel',
  'plant', 'installation', 'fittings', 'vehicle', 'voertuig',
];
export const VEHICLE_MODEL_WORDS: readonly string[] = [
  'land rover', 'range rover', 'land cruiser', 'landcruiser', 'hilux', 'amarok', 'triton', 'd max', 'dmax', 'navara',
  'corolla', 'fortuner', 'sprinter', 'np200', 'np 200', 'polo vivo', 'panel van', 'ldv', 'sedan', 'kombi', 'minibus',
  'vragmotor', 'sleepwa', 'trailer', 'trailor', 'scania', 'hino', 'iveco', 'isuzu',
];
export const VEHICLE_MAKES: readonly string[] = [
  'toyota', 'ford', 'volkswagen', 'vw', 'nissan', 'hyundai', 'kia', 'mercedes', 'mercedes benz', 'bmw', 'audi',
  'mahindra', 'suzuki', 'renault', 'peugeot', 'haval', 'gwm', 'chery', 'jeep', 'mitsubishi', 'tata',
];
export const MAKE_MODEL_WORDS: readonly string[] = ['defender', 'ranger', 'cruiser', 'quantum', 'polo'];
