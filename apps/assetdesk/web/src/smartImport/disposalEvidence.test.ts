import { describe, expect, it } from 'vitest';
import { disposalEvidence, hasDisposalHeadingWords, type DisposalEvidenceInput } from './disposalEvidence.ts';
import { deepFreeze } from './disposalTestRows.ts';

describe('disposal evidence score', () => {
  it.each<[string, DisposalEvidenceInput, number, string, string[]]>([
    ['an ordinary asset', { description: 'Toyota Hilux', cost: 350_000, accumulatedDepreciation: 70_000, carryingAmount: 280_000 }, 0, 'not_disposal', []],
    ['negative cost and accumulated depreciation', { cost: -10_000, accumulatedDepreciation: -4_000 }, 65, 'high', ['negative_cost', 'negative_accdep']],
    ['negative cost alone', { cost: -10_000, accumulatedDepreciation: 0 }, 40, 'medium', ['negative_cost']],
    ['negative carrying amount alone', { cost: 100, carryingAmount: -20 }, 20, 'low', ['negative_nbv']],
    ['all three negative', { cost: -1, accumulatedDepreciation: -1, carryingAmount: -1 }, 85, 'high', ['negative_cost', 'negative_accdep', 'negative_nbv']],
    ['a filled disposal date', { cost: 5_000, disposalDateValue: '2024-06-30', disposalDateColumnPresent: true, proceedsColumnPresent: true }, 35, 'medium', ['disposal_date_value']],
    ['date, proceeds and profit filled', { cost: 5_000, disposalDateValue: '2024-06-30', proceedsValue: 1_000, profitLossValue: -200 }, 100, 'high', ['disposal_date_value', 'proceeds_value', 'profit_loss_value']],
    ['zero proceeds count as empty', { cost: 5_000, proceedsValue: 0, proceedsColumnPresent: true }, 8, 'not_disposal', ['proceeds_column']],
    ['three empty disposal columns', { cost: 5_000, disposalDateColumnPresent: true, proceedsColumnPresent: true, profitLossColumnPresent: true }, 24, 'low', ['disposal_date_column', 'proceeds_column', 'profit_loss_column']],
    ['two empty disposal columns', { cost: 5_000, disposalDateValue: '  ', disposalDateColumnPresent: true, proceedsColumnPresent: true }, 16, 'low', ['disposal_date_column', 'proceeds_column']],
    ['disposal wording', { description: 'Laptop written-off', cost: 5_000 }, 45, 'medium', ['disposal_wording']],
    ['Afrikaans wording', { description: 'Bakkie verkoop aan personeel', cost: 5_000 }, 45, 'medium', ['disposal_wording']],
    ['a word inside another is not wording', { description: 'Wholesale scraper unit', cost: 5_000 }, 0, 'not_disposal', []],
    ['a status flag with no cost left', { cost: 0.5, carryingAmount: 0, statusFlag: 'sold' }, 60, 'high', ['status_flag_full_disposal']],
    ['a status flag with cost left', { cost: 5_000, carryingAmount: 2_000, statusFlag: 'sold' }, 12, 'low', ['status_flag_partial_disposal']],
    ['a disposal subheading in force', { cost: 5_000, sectionHeading: 'Assets scrapped' }, 60, 'high', ['disposal_section']],
    ['a class heading is no disposal section', { cost: 5_000, sectionHeading: 'Motor Vehicles' }, 0, 'not_disposal', []],
    ['"Disposals 2024" as the sheet', { description: 'Office chair', cost: 1_200, sheetName: 'Disposals 2024' }, 60, 'high', ['disposal_sheet']],
    ['both section and sheet', { cost: 5_000, sheetName: 'Verkope', sectionHeading: 'Sold' }, 120, 'high', ['disposal_section', 'disposal_sheet']],
  ])('%s', (_, input, score, band, signals) => {
    const evidence = disposalEvidence(deepFreeze(input));
    expect(evidence).toMatchObject({ score, band, signals });
  });

  it('gives one reason per kind of evidence, in the order scored', () => {
    const evidence = disposalEvidence({
      description: 'Scrapped compressor', cost: -8_000, accumulatedDepreciation: -8_000, disposalDateValue: '2024-02-01',
      statusFlag: 'scrap', sheetName: 'Disposals', sectionHeading: 'Scrapped',
    });
    expect(evidence.reasons).toEqual([
      'Negative cost and accumulated depreciation indicate this may reverse an existing asset.',
      'A disposal date, proceeds or profit/loss on disposal value is populated.',
      'The description mentions a disposal, sale, scrapping or write-off.',
      'Status flag "scrap" with remaining take-on cost — treated as a partial disposal; remaining balances are kept.',
      'The row appears in a disposal/write-off section.',
    ]);
    expect(disposalEvidence({ cost: -5 }).reasons).toEqual(['A negative cost suggests this row reverses a previously recorded asset.']);
    expect(disposalEvidence({ cost: 5, accumulatedDepreciation: -1 }).reasons)
      .toEqual(['A negative accumulated depreciation or book value suggests this row reverses a previously recorded asset.']);
    expect(disposalEvidence({ cost: 1, carryingAmount: -1, statusFlag: 'disposed' }).reasons[1])
      .toBe('Status flag "disposed" with no remaining take-on cost — fully disposed/scrapped.');
  });

  it.each([
    [59, 'medium'], [60, 'high'], [29, 'low'], [30, 'medium'], [11, 'not_disposal'], [12, 'low'],
  ])('band edges: a score of %i is %s', async (score, band) => {
    const { disposalBand } = await import('./disposalEvidence.ts');
    expect(disposalBand(score)).toBe(band);
  });

  it.each([
    ['Disposals 2024', true], ['Assets sold', true], ['Write-offs', false], ['Written off', true], ['Uitskrywings', true],
    ['Retirements', true], ['Sales', true], ['Wholesale equipment', false], ['Computers', false], ['', false],
  ])('sheet or heading %j holds disposal words: %s', (text, expected) => {
    expect(hasDisposalHeadingWords(text)).toBe(expected);
  });
});
