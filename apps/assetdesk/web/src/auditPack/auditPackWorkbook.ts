// The audit pack as a styled workbook: the cover with the year's movement and the
// tie-outs, the summary and a sheet per class, the workings, every report and both logs.
import ExcelJS from 'exceljs';
import { DEFERRED_TAX_BLOCKED_HEADING } from '../engine/deferredTax.ts';
import { EXCLUDED_AT_TAKE_ON_EXPLANATION, NO_ALLOWANCE_EXPLANATION } from '../reports/deferredTaxReport.ts';
import { UNCONFIRMED_EXPLANATION } from '../reports/taxRundown.ts';
import type { AuditPackData, ListingRow } from './auditPackData.ts';
import { fixDrawings } from './drawingFix.ts';
import { addLogo } from './logo.ts';
import { AUDIT_PACK_MARKER, MONEY_FORMAT, PALETTE, YEARS_FORMAT } from './palette.ts';
import { sheetNameBase, uniqueSheetName } from './sheetNames.ts';
import { amountCell as money, pageSetup, registerText as text, restyle, SheetWriter, type CellValue, type Column } from './sheetStyles.ts';
import { roundToCents } from '@tolvar/web/money.ts';

const col = (header: string, width: number, format?: string): Column => ({ header, width, ...(format ? { format } : {}) });
const m = (header: string, width: number) => col(header, width, MONEY_FORMAT);
const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

interface Sheet {
  name: string;
  contents: string;
}

function subtitleWith(data: AuditPackData, subtitle: string): string {
  return data.projectionDisclaimer ? `${subtitle} ${data.projectionDisclaimer}` : subtitle;
}

function newSheet(workbook: ExcelJS.Workbook, data: AuditPackData, name: string, footer?: string): SheetWriter {
  const sheet = workbook.addWorksheet(name);
  pageSetup(sheet, footer ?? `${data.companyName} — FY ${data.reportFyYear}`);
  return new SheetWriter(sheet);
}

function cover(workbook: ExcelJS.Workbook, data: AuditPackData, contents: Sheet[]): void {
  const sheet = workbook.addWorksheet('Cover', { views: [{ showGridLines: false }] });
  pageSetup(sheet, `${data.companyName} — FY ${data.reportFyYear}`);
  sheet.pageSetup.fitToHeight = 1;
  [46, 26, 26, 22, 28].forEach((w, i) => (sheet.getColumn(i + 1).width = w));
  addLogo(workbook, sheet);
  sheet.getCell('B1').value = 'Tolvar';
  sheet.getCell('B1').font = { bold: true, size: 20, color: { argb: PALETTE.navy } };
  sheet.getCell('B2').value = 'Assetdesk';
  sheet.getCell('B2').font = { size: 11, color: { argb: PALETTE.muted } };
  sheet.getRow(1).height = 26;
  sheet.getRow(2).height = 26;
  sheet.mergeCells('A4:E4');
  const banner = sheet.getCell('A4');
  banner.value = 'Full Assetdesk — Audit Pack';
  banner.font = { bold: true, size: 14, color: { argb: PALETTE.white } };
  banner.fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: PALETTE.navy } };
  banner.alignment = { indent: 1, vertical: 'middle' };
  sheet.getRow(4).height = 30;
  sheet.mergeCells('A5:E5');
  sheet.getCell('A5').fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: PALETTE.teal } };
  sheet.getRow(5).height = 4;
  const w = new SheetWriter(sheet, 5);
  w.row = 7;
  if (data.projectionDisclaimer) w.callout('PROJECTION', data.projectionDisclaimer, PALETTE.amber, 5);
  w.heading('Entity and reporting period');
  w.keyValues(
    [
      ['Entity', text(data.companyName) ?? 'Not recorded'],
      ['Responsible person', text(data.responsiblePerson) ?? 'Not recorded'],
      ['Financial year', `${data.fyStartLabel} to ${data.fyEndLabel}`],
      ['Prior year end', data.priorFyEndLabel],
      ['Depreciation convention', data.convention],
      ['Default depreciation method', data.defaultMethod],
      ['Corporate tax rate applied', data.taxRatePercent === null ? 'Not recorded' : `${data.taxRatePercent}%`],
      ['Farming entity', data.isFarmingEntity ? 'Yes' : 'No'],
      ['Assets in register', data.counts.assetsInRegister],
      ["Assets on this year's schedule", data.counts.onScheduleThisYear],
      ['Disposed during the year', data.counts.disposedThisYear],
      ['Work in progress — excluded from the schedule', data.counts.wipExcluded],
      ['Generated', data.generatedAt],
      ['Produced by', `Tolvar Assetdesk${data.appVersion ? ` ${data.appVersion}` : ''} — ${AUDIT_PACK_MARKER}`],
    ],
    5,
  );
  const t = data.ppeNote.totals;
  w.heading('Movement for the year');
  w.table(
    [col('', 46), m('Gross carrying amount', 26), m('Accumulated depreciation', 26), m('Carrying amount', 22)],
    [
      [`Opening — ${data.priorFyEndLabel}`, t.openGross, t.openAccum, t.openNBV],
      ['Additions at cost', t.adds, null, t.adds],
      ['Disposals at net book value', null, null, -t.dispNBV],
      ['Depreciation charge for the year', null, t.depCharge, -t.depCharge],
      [`Closing — ${data.fyEndLabel}`, t.closeGross, t.closeAccum, t.closeNBV],
    ],
    { filter: false },
  );
  w.heading('Arithmetic tie-outs performed on this pack');
  const tieStart = w.row + 1;
  w.table(
    [col('Check', 46), m('Schedule', 26), m('Compared to', 26), m('Difference', 22), col('Result', 28)],
    data.tieOuts.map((tie) => [tie.check, tie.schedule, tie.comparedTo, tie.difference, tie.agrees ? 'Agrees' : 'DIFFERENCE — INVESTIGATE']),
    { filter: false },
  );
  data.tieOuts.forEach((tie, i) => {
    const cell = sheet.getCell(tieStart + i, 5);
    restyle(cell, { fill: { type: 'pattern', pattern: 'solid', fgColor: { argb: tie.agrees ? PALETTE.green : PALETTE.red } }, ...(tie.agrees ? {} : { font: { bold: true } }) });
  });
  w.heading('Contents');
  for (const entry of contents) {
    const row = sheet.getRow(w.row);
    row.getCell(1).value = entry.name;
    row.getCell(1).font = { bold: true };
    sheet.mergeCells(w.row, 2, w.row, 5);
    row.getCell(2).value = entry.contents;
    row.getCell(2).alignment = { wrapText: true };
    w.row++;
  }
  fitLongTexts(sheet, 7, w.row);
}

/** Characters a line holds in a column `width` wide, with a margin for wide letters. */
const lineChars = (width: number) => Math.floor(width * 0.9);

/**
 * Texts longer than their column wrap inside it on rows tall enough for every line, so
 * that no label runs over the figures beside it in any spreadsheet program (a row height
 * is set, since not every program measures wrapped rows when it opens a file).
 */
function fitLongTexts(sheet: ExcelJS.Worksheet, fromRow: number, toRow: number): void {
  const widthOf = (c: number) => sheet.getColumn(c).width ?? 10;
  for (let r = fromRow; r < toRow; r++) {
    const row = sheet.getRow(r);
    let lines = 1;
    row.eachCell((cell, c) => {
      if (typeof cell.value !== 'string' || (cell.isMerged && cell.master !== cell)) return;
      // A merged text spans the widths of its merged columns.
      let width = widthOf(c);
      for (let next = c + 1; next <= 5 && sheet.getCell(r, next).isMerged && sheet.getCell(r, next).master === cell; next++) width += widthOf(next);
      const needed = Math.ceil(cell.value.length / lineChars(width));
      if (needed > 1) {
        restyle(cell, { alignment: { ...cell.alignment, wrapText: true, vertical: 'top' } });
        lines = Math.max(lines, needed);
      }
    });
    if (lines > 1) row.height = Math.max(row.height ?? 15, 15 * lines);
  }
}

const LISTING: Column[] = [
  col('Asset code', 16), col('Description', 34), col('Serial number', 18), col('Location', 18), col('Supplier', 20), col('Origin', 14), col('Status', 16),
  col('Purchase date', 14), col('Available for use', 16), m('Cost', 16), m('Residual value', 15), col('Useful life', 12, YEARS_FORMAT),
  m('Opening accumulated depreciation', 10), m('Opening carrying amount', 18), m('Additions', 14), m('Depreciation charge', 16),
  m('Closing accumulated depreciation', 18), m('Closing carrying amount', 18), col('Tax treatment', 26), col('Tax status', 18),
];

function listingRow(r: ListingRow): CellValue[] {
  return [
    text(r.code), text(r.name), text(r.serial), text(r.location), text(r.supplier), r.origin, r.disposedInFy ? `Disposed ${r.disposalDate}` : r.status,
    r.purchaseDate, r.availableForUseDate, money(r.cost), money(r.residualValue), r.usefulLifeYears, money(r.openingAccumDep), money(r.openingCarryingValue),
    money(r.additions), money(r.currentYearDepreciation), money(r.closingAccumDep), money(r.closingCarryingValue), text(r.taxTreatment), r.taxState,
  ];
}

/** The workbook before its drawing parts are fixed. */
export function auditPackWorkbook(data: AuditPackData): ExcelJS.Workbook {
  const workbook = new ExcelJS.Workbook();
  workbook.creator = 'Tolvar Assetdesk';
  workbook.lastModifiedBy = 'Tolvar Assetdesk';
  workbook.title = `${data.companyName} — Assetdesk FY ${data.reportFyYear}`;
  workbook.description = `Full register audit pack (${AUDIT_PACK_MARKER}).`;
  const end = data.fyEndLabel;
  const company = data.companyName;
  const convention = data.convention.toLowerCase();
  const used = new Set<string>(['cover', 'register summary', 'depreciation calculations', 'ppe note', 'disposals', 'tax rundown', 'deferred tax', 'leased assets', 'ias 8 disclosure', 'register audit log', 'asset change log']);
  const classNames = data.classSections.map((section, i) => uniqueSheetName(sheetNameBase(section.className, i + 1), used));
  const contents: Sheet[] = [
    { name: 'Register Summary', contents: 'One row per asset class — cost, accumulated depreciation and carrying amount, with the register total.' },
    ...data.classSections.map((s, i) => ({ name: classNames[i]!, contents: `Full asset listing for ${s.className} (${plural(s.assetCount, 'asset')}), with a class subtotal.` })),
    { name: 'Depreciation Calculations', contents: `Per-asset depreciation inputs and the current-year working, on a ${convention} convention, with the basis for each charge.` },
    { name: 'PPE Note', contents: 'Movement reconciliation per class as presented in the annual financial statements.' },
    { name: 'Disposals', contents: 'Every disposal in the year with book and tax outcomes.' },
    { name: 'Tax Rundown', contents: 'Capital allowances by Income Tax Act section.' },
    { name: 'Deferred Tax', contents: 'Temporary differences and the deferred tax balance.' },
    { name: 'Leased Assets', contents: 'Assets held under lease at year end.' },
    { name: 'IAS 8 Disclosure', contents: 'Changes in accounting estimate applied during the year.' },
    { name: 'Register Audit Log', contents: 'Register-level changes, with reason and category.' },
    { name: 'Asset Change Log', contents: 'Per-asset field changes, with reason.' },
  ];
  cover(workbook, data, contents);

  let w = newSheet(workbook, data, 'Register Summary');
  w.titleBlock('Register Summary by Asset Class', subtitleWith(data, `${company} — financial year ended ${end}. Each class is listed in full on its own sheet.`));
  const g = data.grandTotals;
  w.table(
    [col('Asset class', 34), col('Assets', 10), m('Cost', 18), m('Opening accumulated depreciation', 24), m('Opening carrying amount', 22), m('Additions', 16), m('Depreciation charge', 20), m('Closing accumulated depreciation', 24), m('Closing carrying amount', 22)],
    data.classSections.map((s) => [text(s.className), s.assetCount, s.subtotals.originalCost, s.subtotals.openingAccumDep, s.subtotals.openingCarryingValue, s.subtotals.additions, s.subtotals.currentYearDepreciation, s.subtotals.closingAccumDep, s.subtotals.closingCarryingValue]),
    { total: ['Total', data.counts.onScheduleThisYear, g.originalCost, g.openingAccumDep, g.openingCarryingValue, g.additions, g.currentYearDepreciation, g.closingAccumDep, g.closingCarryingValue], empty: 'No assets on the register for this financial year.' },
  );
  w.callout('Scope', 'Cost is the cost of every asset on the register during this financial year, so it includes assets disposed of during the year — those carry their charge to the date of disposal and a nil closing balance. The PPE Note sheet removes them and is the schedule to read for the closing gross carrying amount. Work in progress is excluded until it is available for use.', PALETTE.warm, 9);

  data.classSections.forEach((section, i) => {
    const cw = newSheet(workbook, data, classNames[i]!, `${company} — ${section.className} — FY ${data.reportFyYear}`);
    const depreciated = section.rows.some((r) => r.depreciates) ? ` Depreciation is apportioned on a ${convention} convention.` : '';
    cw.titleBlock(section.className, subtitleWith(data, `${company} — financial year ended ${end}. ${plural(section.assetCount, 'asset')} in this class.${depreciated}`));
    const s = section.subtotals;
    const total: CellValue[] = LISTING.map(() => null);
    total[0] = `${section.className} — total`;
    [[9, s.originalCost], [12, s.openingAccumDep], [13, s.openingCarryingValue], [14, s.additions], [15, s.currentYearDepreciation], [16, s.closingAccumDep], [17, s.closingCarryingValue]].forEach(([c, v]) => (total[c!] = v));
    cw.table(LISTING, section.rows.map(listingRow), { total });
  });

  w = newSheet(workbook, data, 'Depreciation Calculations');
  w.titleBlock('Depreciation Calculations', `Inputs, the charge for the year, and the basis on which it was calculated. Depreciation is apportioned on a ${convention} convention. Full-year charge is cost less residual value divided by useful life, before any apportionment — compare it with the charge for the year and read the basis column for the difference.`);
  w.table(
    [col('Asset class', 26), col('Asset code', 16), col('Description', 32), col('Method', 20), col('Convention', 14), col('Depreciation start', 16), m('Cost', 16), m('Residual value', 15), m('Depreciable amount', 18), col('Useful life', 12, YEARS_FORMAT), m('Full-year charge', 16), m('Opening accumulated depreciation', 22), m('Charge for the year', 18), m('Closing accumulated depreciation', 24), m('Closing carrying amount', 20), col('Basis for the charge', 52)],
    data.calculationRows.map((r) => [text(r.assetClass), text(r.code), text(r.name), r.method, r.depreciates ? data.convention : null, r.depreciationStartDate, r.cost, r.residualValue, r.depreciableAmount, r.usefulLifeYears, r.fullYearCharge, r.openingAccumDep, r.currentYearDepreciation, r.closingAccumDep, r.closingCarryingValue, r.basisNotes.length > 0 ? r.basisNotes.join('; ') : 'Full year']),
    { total: ['Total', null, null, null, null, null, g.originalCost, null, null, null, null, g.openingAccumDep, g.currentYearDepreciation, g.closingAccumDep, g.closingCarryingValue], empty: 'No depreciable assets on the register for this financial year.' },
  );

  w = newSheet(workbook, data, 'PPE Note');
  w.titleBlock('Property, Plant and Equipment — Movement Note', subtitleWith(data, `${company} — movement for the year ended ${end}, opening balances at ${data.priorFyEndLabel}.`));
  const p = data.ppeNote.totals;
  w.table(
    [col('Asset class', 30), m(`Gross carrying amount (${data.priorFyEndLabel})`, 22), m('Accumulated depreciation (opening)', 24), m('Net book value (opening)', 20), m('Additions at cost', 18), m('Disposals at net book value', 22), m('Depreciation charge for the year', 24), m(`Gross carrying amount (${end})`, 22), m('Accumulated depreciation (closing)', 24), m('Net book value (closing)', 20)],
    data.ppeNote.rows.map((r) => [text(r.className), r.openGross, r.openAccum, r.openNBV, r.adds, r.dispNBV, r.depCharge, r.closeGross, r.closeAccum, r.closeNBV]),
    { total: ['Total', p.openGross, p.openAccum, p.openNBV, p.adds, p.dispNBV, p.depCharge, p.closeGross, p.closeAccum, p.closeNBV], empty: 'No property, plant and equipment movements for this financial year.' },
  );

  w = newSheet(workbook, data, 'Disposals');
  w.titleBlock('Disposals', subtitleWith(data, `${company} — assets disposed of during the year ended ${end}, with book and tax outcomes.`));
  const unresolved = data.disposals.filter((r) => r.taxStatus === 'unconfirmed').length;
  const sumD = (pick: (r: (typeof data.disposals)[number]) => number) => roundToCents(data.disposals.reduce((t, r) => t + pick(r), 0));
  w.table(
    [col('Asset code', 16), col('Description', 32), col('Asset class', 24), col('Purchase date', 14), col('Disposal date', 14), col('Disposal type', 16), col('Reason', 30), col('Buyer / reference', 22), m('Cost', 16), m('Accumulated depreciation to disposal', 24), m('Carrying amount at disposal', 22), m('Proceeds', 16), m('Gain', 16), m('Loss', 16), col('Tax treatment', 26), m('Tax value at disposal', 20), m('Recoupment', 16), m('Scrapping allowance', 20), col('Tax status', 14), col('Journal reference', 22)],
    data.disposals.map((r) => [text(r.assetReference), text(r.description), text(r.assetClass), r.purchaseDate || null, r.disposalDate, r.disposalType, text(r.disposalReason), text(r.buyerReference), r.originalCost, r.accumulatedDepreciationBeforeDisposal, r.carryingAmountBeforeDisposal, r.proceeds, r.bookGain, r.bookLoss, text(r.taxTreatment), r.taxValueBeforeDisposal, r.recoupment, r.scrappingAllowance, r.taxStatus === 'unconfirmed' ? 'Unconfirmed' : 'Confirmed', text(r.journalReference)]),
    { total: ['Total', null, null, null, null, null, null, null, sumD((r) => r.originalCost), null, sumD((r) => r.carryingAmountBeforeDisposal), sumD((r) => r.proceeds), sumD((r) => r.bookGain), sumD((r) => r.bookLoss), null, null, sumD((r) => r.recoupment), sumD((r) => r.scrappingAllowance), `${unresolved} unresolved`], empty: 'No assets were disposed of during this financial year.' },
  );

  w = newSheet(workbook, data, 'Tax Rundown');
  w.titleBlock('Tax Rundown — Capital Allowances', subtitleWith(data, `${company} — allowances claimed for the year ended ${end}, grouped by Income Tax Act section.`));
  const taxRows = data.taxRundown.sections.flatMap((s) => s.rows.map((r) => ({ section: s.sectionLabel, r })));
  const openingTaxValue = Math.round(taxRows.reduce((t, x) => t + x.r.openingTaxBase, 0) * 100) / 100;
  const tt = data.taxRundown.totals;
  w.table(
    [col('Section', 40), col('Asset code', 16), col('Description', 32), m('Cost', 18), m('Opening tax value', 20), m('Allowance for the year', 22), m('Closing tax value', 20), m('Recoupment', 18), m('Scrapping allowance', 20), col('Disposed in year', 16)],
    taxRows.map(({ section, r }) => [section, text(r.code), text(r.name), r.cost, r.openingTaxBase, r.currentYearAllowance, r.closingTaxValue, r.recoupment, r.scrappingAllowance, r.disposedInFy ? 'Yes' : 'No']),
    { total: ['Total', null, null, tt.cost, openingTaxValue, tt.currentYearAllowance, tt.closingTaxValue], empty: 'No assets carry a capital allowance for this financial year.' },
  );
  if (data.taxRundown.unconfirmed.length > 0) {
    w.heading('Not computed — tax position unconfirmed');
    w.callout('Note', UNCONFIRMED_EXPLANATION, PALETTE.amber);
    w.table(
      [col('Asset code', 16), col('Description', 32), col('Asset class', 26), m('Cost', 18), col('Reason', 60)],
      data.taxRundown.unconfirmed.map((r) => [text(r.code), text(r.name), text(r.assetClass), r.cost, text(r.reason)]),
      { filter: false },
    );
  }

  w = newSheet(workbook, data, 'Deferred Tax');
  const dt = data.deferredTax;
  w.titleBlock('Deferred Tax on Property, Plant and Equipment', subtitleWith(data, `${company} — temporary differences at ${end}, measured at ${dt.taxRate}%.`));
  if (dt.gate.blocked) {
    w.callout('BLOCKED', `${DEFERRED_TAX_BLOCKED_HEADING}. Deferred tax output is blocked in the app because assets carry unconfirmed tax positions. The figures below are therefore incomplete — resolve the tax positions in Tolvar and re-export.`, PALETTE.red);
  }
  w.table(
    [col('Asset code', 16), col('Description', 34), m('Carrying amount', 20), m('Tax base', 20), m('Temporary difference', 24), m('Deferred tax balance', 24)],
    dt.rows.map((r) => [text(r.code), text(r.name), r.accountingNbv, r.taxBase, r.temporaryDifference, r.deferredTaxBalance]),
    { total: ['Total', null, dt.totals.accountingNbv, dt.totals.taxBase, dt.totals.temporaryDifference, dt.totals.deferredTaxBalance], empty: 'No assets give rise to deferred tax for this financial year.' },
  );
  if (dt.noAllowanceRows.length > 0) {
    w.heading('No allowance applies');
    w.callout('Note', NO_ALLOWANCE_EXPLANATION, PALETTE.warm);
    w.table([col('Asset code', 16), col('Description', 34), col('Asset class', 20), m('Carrying amount', 20)], dt.noAllowanceRows.map((r) => [text(r.code), text(r.name), text(r.assetClass), r.accountingNbv]), { filter: false });
  }
  if (dt.excludedAtTakeOnRows.length > 0) {
    w.heading('Excluded at take-on — reconcile to your legacy wear-and-tear schedule');
    w.callout('Note', EXCLUDED_AT_TAKE_ON_EXPLANATION, PALETTE.amber);
    w.table(
      [col('Asset code', 16), col('Description', 34), col('Asset class', 20), m('Cost', 20), m('Carrying amount', 24), col('Take-on date', 24)],
      dt.excludedAtTakeOnRows.map((r) => [text(r.code), text(r.name), text(r.assetClass), r.cost, r.accountingNbv, r.takeOnDate]),
      { filter: false },
    );
  }

  w = newSheet(workbook, data, 'Leased Assets');
  w.titleBlock('Leased Assets', subtitleWith(data, `${company} — assets held under lease at ${end}.`));
  const lt = data.leased.reduce((t, r) => ({ cost: t.cost + r.cost, acc: t.acc + r.accumDepreciation, cv: t.cv + r.carryingValue }), { cost: 0, acc: 0, cv: 0 });
  w.table(
    [col('Asset code', 16), col('Description', 36), m('Cost', 20), m('Accumulated depreciation', 26), m('Carrying amount', 22)],
    data.leased.map((r) => [text(r.code), text(r.name), r.cost, r.accumDepreciation, r.carryingValue]),
    { total: ['Total', null, Math.round(lt.cost * 100) / 100, Math.round(lt.acc * 100) / 100, Math.round(lt.cv * 100) / 100], empty: 'No assets are held under lease at this reporting date.' },
  );

  w = newSheet(workbook, data, 'IAS 8 Disclosure');
  w.titleBlock('IAS 8 — Changes in Accounting Estimate', subtitleWith(data, `${company} — estimate changes applied during the year ended ${end}, accounted for prospectively.`));
  w.table(
    [col('Asset code', 16), col('Description', 32), col('Change applied', 46), m('Depreciation on previous estimate', 26), m('Depreciation on revised estimate', 26), m('Effect on the current year', 24), m('Effect on future periods', 24)],
    data.ias8.map((r) => [text(r.code), text(r.name), r.changeDescription, r.oldDepreciation, r.newDepreciation, r.currentYearImpact, r.futurePeriodsImpact]),
    {
      total: ['Total', null, null, ...(['oldDepreciation', 'newDepreciation', 'currentYearImpact', 'futurePeriodsImpact'] as const).map((k) => Math.round(data.ias8.reduce((t, r) => t + r[k], 0) * 100) / 100)],
      empty: 'No changes in accounting estimate were applied during this financial year.',
    },
  );

  w = newSheet(workbook, data, 'Register Audit Log');
  w.titleBlock('Register Audit Log', 'Register-level changes recorded by Tolvar, in the order they were made. The full log is included regardless of reporting year.');
  w.table(
    [col('Timestamp', 24), col('Field', 30), col('Previous value', 32), col('New value', 32), col('Reason', 52), col('Category', 28)],
    data.registerAuditLog.map((e) => [e.timestamp, text(e.field), text(e.oldValue), text(e.newValue), text(e.reason), text(e.category)]),
    { empty: 'No register-level changes have been recorded.' },
  );

  w = newSheet(workbook, data, 'Asset Change Log');
  w.titleBlock('Asset Change Log', 'Per-asset field changes recorded by Tolvar, with the reason captured at the time. The full log is included regardless of reporting year.');
  w.table(
    [col('Asset code', 16), col('Description', 30), col('Timestamp', 24), col('Field', 28), col('Previous value', 30), col('New value', 30), col('Reason', 52)],
    data.assetChangeLog.map((e) => [text(e.assetCode), text(e.assetName), e.timestamp, text(e.field), text(e.oldValue), text(e.newValue), text(e.reason)]),
    { empty: 'No asset-level changes have been recorded.' },
  );
  return workbook;
}

/** The saved bytes: the workbook written, its drawing parts fixed. */
export async function auditPackBytes(data: AuditPackData): Promise<Uint8Array> {
  const written = await auditPackWorkbook(data).xlsx.writeBuffer();
  return fixDrawings(new Uint8Array(written as ArrayBuffer));
}
