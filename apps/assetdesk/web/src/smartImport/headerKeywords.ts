// The words each kind of register column goes by, in English and Afrikaans, in the
// order they are tried.

export const CLASS_COLUMN = ['asset class', 'class', 'category', 'asset category', 'type', 'group', 'classification', 'klas', 'kategorie', 'tipe', 'tiepe', 'groep', 'klassifikasie', 'catagory', 'catagorie', 'classs'];
export const WEAK_CLASS_COLUMN = ['department', 'division', 'location', 'cost centre', 'cost center', 'afdeling', 'departement', 'site', 'branch'];
export const DESCRIPTION = ['asset description', 'description', 'asset name', 'name', 'fixed asset description', 'particulars', 'beskrywing', 'omskrywing', 'besonderhede', 'descr', 'descripion', 'decription'];
export const NOT_A_DESCRIPTION = ['asset id', 'asset code', 'asset number', 'number', 'id', 'serial number', 'reference', 'reference/code', 'code', 'registration number', 'vin'];
export const ASSET_ID = ['asset id', 'asset number', 'asset no', 'asset code', 'reference/code', 'reference', 'code', 'id'];

/** Field lists after the reference, in the order they are detected. */
export const FIELD_KEYWORDS: ReadonlyArray<[DetectedField, readonly string[]]> = [
  ['purchaseDate', ['acquisition date', 'purchase date', 'date of purchase', 'purchase', 'date', 'aankoopdatum', 'aankoop datum', 'datum aangekoop', 'aankoopsdatum', 'datum van aankoop']],
  ['takeOnDate', ['take-on date', 'take on date', 'takeon date', 'opening date', 'migration date', 'opening balance date', 'oorname datum', 'oornamedatum']],
  ['disposalDate', ['disposal date', 'sale date', 'date sold', 'write off date', 'vervreemdingsdatum', 'vervreemding datum', 'verkoopdatum', 'verkoop datum', 'datum verkoop']],
  ['cost', ['cost', 'original cost', 'purchase cost', 'acquisition cost', 'amount', 'cost price', 'koste', 'kostprys', 'kosprys', 'aankoopprys']],
  ['additions', ['additions', 'addition']],
  ['disposals', ['disposals', 'cost disposals', 'disposal', 'sale proceeds', 'proceeds', 'disposal proceeds', 'sale value', 'disposal value', 'selling price', 'opbrengs', 'verkoopopbrengs']],
  ['disposalProfitLoss', ['profit on disposal', 'loss on disposal', 'profit/loss on disposal', 'profit or loss on disposal', 'gain on disposal', 'gain/loss on disposal', 'profit loss on disposal', 'p/l on disposal']],
  ['accumulatedDepreciation', ['closing balance acc depr', 'closing balance accumulated depreciation', 'closing acc depr', 'total acc depr', 'total accumulated depreciation', 'accumulated depreciation', 'opening balance acc depr', 'opening accumulated depreciation', 'opening acc depr', 'acc dep', 'accum dep', 'depreciation b/f', 'akkum waardevermindering', 'akkumulatiewe waardevermindering', 'opgehoopte waardevermindering', 'totale waardevermindering', 'akkum slytasie', 'opgehoopte slytasie', 'akk waardevermindering', 'akk slytasie']],
  ['currentYearDepreciation', ['current year depreciation', 'depreciation', 'dep current year', 'cy depreciation']],
  ['carryingAmount', ['carrying amount', 'nbv', 'net book value', 'book value', 'closing carrying amount']],
  ['usefulLife', ['useful life', 'useful life (years)', 'useful life years', 'useful life months', 'remaining useful life', 'life', 'life years', 'life months', 'years', 'months', 'maande', 'jare', 'jaar', 'rul', 'term', 'depreciation term', 'nutsduur', 'lewensduur maande', 'lewensduur jare', 'nuttige lewe', 'nuttige lewensduur', 'lewensduur']],
  ['depreciationRate', ['depreciation rate', 'dep rate', 'dep r', 'dep ra', 'dep %', 'depr %', 'depr', 'dep', 'rate', 'koers', 'depresiasiekoers', 'waardeverminderingskoers']],
  ['serial', ['serial', 'serial number', 'registration number', 'reg number', 'vin', 'asset tag', 'tag']],
  ['location', ['location', 'department', 'division', 'cost centre', 'cost center', 'site', 'afdeling']],
  ['supplier', ['supplier', 'supplier name', 'vendor', 'purchased from', 'verskaffer', 'leweransier']],
  ['residualValue', ['residual value', 'reswaarde', 'restwaarde', 'rest waarde', 'oorblywende waarde', 'residual', 'scrap value', 'salvage value']],
  ['leaseTermYears', ['lease term', 'lease term years', 'lease term (years)', 'lease years']],
  ['taxTreatment', ['tax treatment', 'tax section', 'income tax section', 'tax code', 'belasting behandeling', 'belastingbehandeling']],
  ['accTaxAllowanceAtTakeOn', ['acc tax allowance at take-on', 'acc tax', 'accumulated tax allowances', 'tax allowances']],
];

export type DetectedField =
  | 'assetId' | 'classColumn' | 'weakClassCandidate' | 'description' | 'purchaseDate' | 'takeOnDate' | 'disposalDate'
  | 'cost' | 'additions' | 'disposals' | 'disposalProfitLoss' | 'accumulatedDepreciation' | 'currentYearDepreciation'
  | 'carryingAmount' | 'usefulLife' | 'depreciationRate' | 'serial' | 'location' | 'supplier' | 'residualValue'
  | 'leaseTermYears' | 'taxTreatment' | 'accTaxAllowanceAtTakeOn';

/** For each field, the header text chosen or null. */
export type Detection = Record<DetectedField, string | null>;
