// The corpus itself: four client workbooks (two written by ExcelJS, two by SheetJS)
// with their values in plain cells, rich text, notes, formula literals and results,
// links, sheet names, properties and file names.
import type { EntityType } from '../src/vault/entityTypes.ts';
import type { LocationKind } from '../src/vault/mappingVault.ts';
import type { CellSpec, CellValue, Truth, WorkbookSpec } from './corpusSpec.ts';
import { picker, seededRandom } from './seed.ts';

const FIRST = ['Pieter', 'Anna', 'Sipho', 'Thandi', 'Johan', 'Lerato', 'Karin', 'Bongani', 'Marietjie', 'Ayesha'];
const LAST = ['Voorbeeld', 'Smit', 'Dlamini', 'Nkosi', 'Botha', 'Mokoena', 'Pillay', 'Venter', 'Naidoo', 'Khumalo'];
const STEMS = ['Voorbeeld', 'Rooiberg', 'Kleinplaas', 'Umhlanga', 'Tafelberg', 'Swartland', 'Bosveld', 'Kransberg'];
const TRADES = ['Trading', 'Holdings', 'Engineering', 'Logistics', 'Projects'];
const FARMS = ['Mooiplaas', 'Rietfontein', 'Welgelegen', 'Doornkloof', 'Goedgeloof'];
const TOWNS = ['Stellenbosch', 'Paarl', 'Polokwane', 'George', 'Nelspruit'];
const STREETS = ['Long', 'Kerk', 'Main', 'Bree', 'Church'];

// Valid SA identity numbers (the check digit passes) and one that fails.
const VALID_IDS = ['8001015009087', '7506230123084', '9103151234088', '8502294800088'];
const FAILING_ID = '8001015009088';

const truth = (kind: EntityType, value: string, form: string, where: LocationKind = 'cell', covered = true): Truth => ({
  kind,
  value,
  form,
  covered,
  where,
});
const plain = (value: CellValue, ...truths: Truth[]): CellSpec => ({ value, truths });
const decoy = (value: CellValue, form: string): CellSpec => ({ value, decoy: form });
const text = (value: string): CellSpec => ({ value });

export function buildCorpus(seed = 20261215): WorkbookSpec[] {
  const pick = picker(seededRandom(seed));
  const person = () => `${pick(FIRST)} ${pick(LAST)}`;
  const used = new Set<string>();
  // Distinct company stems, so that no two values share a key by chance.
  const stem = () => {
    for (;;) {
      const candidate = `${pick(STEMS)} ${pick(TRADES)}`;
      if (!used.has(candidate)) {
        used.add(candidate);
        return candidate;
      }
    }
  };
  const preparer = person();
  const reviewer = person();
  const director = person();
  const contact = person();
  const clientCo = `${stem()} (Pty) Ltd`;
  const farm = pick(FARMS);
  const town = pick(TOWNS);
  const street = `${12 + Math.floor(pick([1, 2, 3, 4, 5]) * 7)} ${pick(STREETS)} Street`;
  const email = `${pick(FIRST).toLowerCase()}@${pick(STEMS).toLowerCase()}.co.za`;
  const fileCompany = `${stem()} (Pty) Ltd`;

  const trialBalance: WorkbookSpec = {
    fileName: `${fileCompany} - trial balance.xlsx`,
    writer: 'exceljs',
    properties: { creator: 'Johan Botha', lastModifiedBy: 'admin', title: 'Trial balance FY2026', company: clientCo },
    truths: [
      { ...truth('Company', fileCompany, 'legal suffix in the file name', 'fileName') },
      { ...truth('Person', 'Johan Botha', 'name in the creator property', 'metadata'), property: 'creator' },
      { ...truth('Company', clientCo, 'company in the company property', 'metadata'), property: 'company' },
    ],
    sheets: [
      {
        name: 'Cover',
        rows: [
          [text('Client'), plain(clientCo, truth('Client', clientCo, 'company beside the Client label'))],
          [text('Registration no'), plain('2015/123456/07', truth('CompanyReg', '2015/123456/07', 'CIPC number'))],
          [text('Income tax ref'), plain('9123456789', truth('TaxNumber', '9123456789', 'tax number beside its label'))],
          [text('VAT no'), plain('4123456789', truth('VATNumber', '4123456789', 'VAT number beside its label'))],
          [text('Prepared by:'), plain(preparer, truth('Person', preparer, 'person beside Prepared by'))],
          [text('Reviewed by'), plain(reviewer, truth('Person', reviewer, 'person beside Reviewed by'))],
          [text('Postal address'), plain(`PO Box 1234, ${town}`, truth('Address', `PO Box 1234, ${town}`, 'PO box beside its label'))],
          [text('Physical address'), plain(`${street}, ${town}`, truth('Address', `${street}, ${town}`, 'street beside its label')),
          ],
          [text('Branch'), plain(`Office at ${street}`, truth('Address', street, 'street inside a sentence'))],
          [
            text('Contact'),
            {
              value: { runs: [`${contact.split(' ')[0]} `, contact.split(' ')[1]!] },
              truths: [truth('Person', contact, 'person in rich text split across runs')],
            },
          ],
          [text('Report date'), decoy(new Date(Date.UTC(2026, 1, 28)), 'date')],
          [text('Engagement'), decoy('Year-end audit 2026', 'plain narrative')],
        ],
      },
      {
        name: 'TB',
        rows: [
          [text('Account'), text('Description'), text('Debit'), text('Credit')],
          [decoy('4000/010', 'ledger code'), decoy('Revenue', 'stop-list term'), decoy(1_250_000.5, 'amount with cents'), null],
          [decoy('5100/000', 'ledger code'), decoy('Salaries and wages', 'stop-list term'), decoy(2_500_000, 'whole amount'), null],
          [decoy('INV-004512', 'invoice code'), decoy('Bank charges', 'stop-list term'), decoy(18_450.75, 'amount'), null],
          [
            decoy('8400/000', 'ledger code'),
            {
              value: { formula: 'IF(C2>0,"Rooiberg Logistics (Pty) Ltd","")', result: 'Rooiberg Logistics (Pty) Ltd' },
              truths: [
                truth('Company', 'Rooiberg Logistics (Pty) Ltd', 'company in a formula literal', 'formula'),
                truth('Company', 'Rooiberg Logistics (Pty) Ltd', 'company as a cached formula result', 'formulaResult'),
              ],
            },
            null,
            null,
          ],
        ],
      },
      {
        name: 'Staff',
        hidden: true,
        rows: [
          [text('Employee'), text('ID number'), text('Reference'), text('Cell')],
          [
            plain(director, truth('Employee', director, 'person under the Employee header')),
            plain(VALID_IDS[0]!, truth('IDNumber', VALID_IDS[0]!, 'valid ID under its label')),
            plain(VALID_IDS[1]!, truth('IDNumber', VALID_IDS[1]!, 'valid ID without a label')),
            plain('0821234567', truth('Phone', '0821234567', 'ten digits from 08')),
          ],
          [
            {
              value: 'pieter van wyk',
              truths: [truth('Employee', 'pieter van wyk', 'lower-case name under a label', 'cell', false)],
            },
            plain(FAILING_ID, truth('IDNumber', FAILING_ID, 'failing check digit under an ID label')),
            decoy('8013015009087', '13 digits with month 13'),
            plain('+27 82 123 4567', truth('Phone', '+27 82 123 4567', 'international phone with spaces')),
          ],
        ],
      },
    ],
  };

  const bankCo = `${stem()} CC`;
  const trust = `${pick(LAST)} Family Trust`;
  const ltd = `${stem()} Ltd`;
  const limited = `${stem()} Limited`;
  const npc = `${pick(STEMS)} Community NPC`;
  const inc = `${stem()} Inc`;
  const proprietary = `${stem()} Proprietary Limited`;
  const suppliers: WorkbookSpec = {
    fileName: 'creditors and debtors.xlsx',
    writer: 'exceljs',
    properties: { creator: 'Microsoft Office User', manager: director },
    truths: [{ ...truth('Person', director, 'name in the manager property', 'metadata'), property: 'manager' }],
    sheets: [
      {
        name: 'Suppliers',
        rows: [
          [text('Supplier'), text('Bank'), text('Account number'), text('E-mail'), text('Phone')],
          [
            plain(bankCo, truth('Supplier', bankCo, 'CC under the Supplier header')),
            text('Nedbank'),
            plain('62012345678', truth('BankAccount', '62012345678', 'account under its label')),
            plain(email, truth('Email', email, 'e-mail')),
            plain('011 234 5678', truth('Phone', '011 234 5678', 'spaced national phone')),
          ],
          [
            plain(trust, truth('Supplier', trust, 'trust under the Supplier header')),
            text('FNB'),
            plain('1234567', truth('BankAccount', '1234567', 'account under its label beside a bank name')),
            {
              value: { text: 'Send statement', link: `mailto:accounts@${pick(STEMS).toLowerCase()}.co.za` },
              truths: [],
            },
            plain('021-555-0102', truth('Phone', '021-555-0102', 'national phone with dashes')),
          ],
          [
            plain(ltd, truth('Supplier', ltd, 'Ltd under the Supplier header')),
            text('Capitec'),
            plain('0027 21 555 0100', truth('Phone', '0027 21 555 0100', 'phone with 0027')),
            text('none'),
            plain('+27 (021) 555 0101', truth('Phone', '+27 (021) 555 0101', 'international phone with the area code in brackets')),
          ],
          [
            null,
            null,
            null,
            null,
            { value: '+27 (0)21 555 0101', truths: [truth('Phone', '+27 (0)21 555 0101', 'international phone with (0)', 'cell', false)] },
          ],
        ],
      },
      {
        name: 'Debtors',
        rows: [
          [text('Customer'), text('Amount'), text('Notes')],
          [plain(limited, truth('Customer', limited, 'Limited under the Customer header')), decoy(125_000, 'amount'), null],
          [
            plain(npc, truth('Customer', npc, 'NPC under the Customer header')),
            decoy(48_200.1, 'amount'),
            { value: 'See note', note: `Confirmed by ${contact} on tel 021.555.0103`, truths: [truth('Phone', '021.555.0103', 'phone with dots in a note', 'note')] },
          ],
          [plain(inc, truth('Customer', inc, 'Inc under the Customer header')), decoy(0.5, 'fraction'), decoy('Total', 'stop-list term')],
          [plain(proprietary, truth('Customer', proprietary, 'Proprietary Limited under the Customer header')), null, null],
          [decoy('Total', 'stop-list term beside the Customer column'), decoy(9_999_999, 'whole amount'), null],
        ],
      },
    ],
  };
  // The hyperlink's e-mail is a truth of its own: the address inside the mailto link.
  const link = suppliers.sheets[0]!.rows[2]![3]!;
  const address = (link.value as { link: string }).link.slice('mailto:'.length);
  link.truths = [truth('Email', address, 'e-mail in a mailto link', 'hyperlink')];

  const farmName = `Van der ${pick(['Merwe', 'Walt', 'Westhuizen'])} Boerdery`;
  const citrus = `${pick(FARMS)} Citrus`;
  const packers = `Hex River Packers`;
  const estates = `${pick(FARMS)} Estates`;
  const farming: WorkbookSpec = {
    fileName: `${farm} farm register.xlsx`,
    writer: 'sheetjs',
    properties: { creator: 'admin', title: 'Asset register', company: farmName },
    truths: [{ ...truth('Company', farmName, 'farming name in the company property', 'metadata'), property: 'company' }],
    sheets: [
      {
        name: 'Register',
        rows: [
          [text('Owner'), text('Asset class'), text('Cost'), text('Location')],
          [plain(farmName, truth('Company', farmName, 'farming name')), decoy('Farm equipment', 'stop-list term'), decoy(1_450_000, 'whole amount'), plain(`Farm ${farm}`, truth('Address', `Farm ${farm}`, 'farm name'))],
          [plain(citrus, truth('Company', citrus, 'citrus name')), decoy('Motor vehicles', 'stop-list term'), decoy(385_000, 'amount'), decoy('Shed 4', 'plain text')],
          [plain(packers, truth('Company', packers, 'packers name')), decoy('Buildings', 'stop-list term'), decoy(2_100_000, 'whole amount'), plain('P.O. Box 55 Paarl', truth('Address', 'P.O. Box 55 Paarl', 'PO box with dots'))],
          [plain(estates, truth('Company', estates, 'estates name')), decoy('Land and buildings', 'stop-list term'), decoy(new Date(Date.UTC(2025, 2, 1)), 'date'), decoy('Office block', 'plain text')],
        ],
      },
      {
        name: 'Contacts',
        rows: [
          [text('Name'), text('Details')],
          [text('Office'), plain('Tel 0114567890', truth('Phone', '0114567890', 'ten digits from 01 after Tel'))],
          [text('Switchboard'), decoy('0111234567', '011 number without a label')],
          [text('Owner'), plain(`Contact person: ${contact}`, truth('Person', contact, 'label and value in one cell'))],
          [text('Banking'), plain('Account no 9876543210', truth('BankAccount', '9876543210', 'account after its label'))],
          [text('Deposit ref'), { value: '62098765432', truths: [truth('BankAccount', '62098765432', 'unlabelled account', 'cell', false)] }],
          [text('Wire'), { value: { formula: 'CONCAT("FNB ","acc")', result: 'FNB acc' }, decoy: 'formula with short literals' }],
          [text('E-mail'), { value: 'Mail us', note: `Owner e-mail ${email}`, truths: [truth('Email', email, 'e-mail in a note', 'note')] }],
        ],
      },
    ],
  };

  const payroll: WorkbookSpec = {
    fileName: 'payroll summary.xlsx',
    writer: 'sheetjs',
    properties: { creator: 'Lerato Mokoena', title: 'Payroll' },
    truths: [{ ...truth('Person', 'Lerato Mokoena', 'name in the creator property', 'metadata'), property: 'creator' }],
    sheets: [
      {
        name: 'Payroll',
        rows: [
          [text('Staff member'), text('ID no'), text('Tax number'), text('Salary')],
          [plain('Bongani Khumalo', truth('Employee', 'Bongani Khumalo', 'person under Staff member')), plain(VALID_IDS[2]!, truth('IDNumber', VALID_IDS[2]!, 'valid ID under ID no')), plain('0123456789', truth('TaxNumber', '0123456789', 'tax number under its header')), decoy(32_500, 'salary')],
          [plain('Karin Venter', truth('Employee', 'Karin Venter', 'person under Staff member')), plain(VALID_IDS[3]!, truth('IDNumber', VALID_IDS[3]!, 'valid ID under ID no')), plain('1987654321', truth('TaxNumber', '1987654321', 'tax number under its header')), decoy(41_000, 'salary')],
          [plain('Thabo Nkosi', truth('Employee', 'Thabo Nkosi', 'person under Staff member')), plain('800101 5009 087', truth('IDNumber', '800101 5009 087', 'spaced ID under ID no')), plain('0123 456 789', truth('TaxNumber', '0123 456 789', 'grouped tax number under its header')), decoy('32 500,00', 'amount with thousands spaces')],
          [decoy('Total', 'stop-list term'), null, null, decoy(73_500, 'amount')],
        ],
      },
      {
        name: 'Bank',
        rows: [
          [text('Bank'), text('Branch code'), text('Details')],
          [text('Standard Bank'), decoy('051001', 'branch code'), plain('Cheque account 10012345678', truth('BankAccount', '10012345678', 'account after cheque account'))],
          [decoy('Subtotal', 'stop-list term'), decoy('2026/02', 'period code'), decoy('Reg 2026/02/28', 'date-like code')],
        ],
      },
    ],
  };

  return [trialBalance, suppliers, farming, payroll];
}
