import { describe, expect, it } from 'vitest';
import { detectClass, sheetKeywordClass, sheetNamedClass } from './detectClass.ts';
import { classHeadingLabel, isAmbiguousHeading, isRegisterClassLabel, isTitleText, stripNumbering } from './headingText.ts';

describe('detect class: strongest evidence first', () => {
  it.each([
    ['class column match', { classColumnValue: 'Vehicles', sheetName: 'Computers' }, ['Motor vehicles', 'class_column', 'high', false, '']],
    ['class column unknown', { classColumnValue: 'Hail nets', sheetName: 'Register' },
      [null, 'class_column', 'unknown', true, 'Source class "Hail nets" needs an explicit class decision.']],
    ['section class', { sectionClass: 'Computer', sheetName: 'Vehicles', description: 'Hilux' }, ['Computer', 'section_heading', 'high', false, '']],
    ['sheet name', { sheetName: 'Vehicles', description: 'Hilux 2.4' }, ['Motor vehicles', 'sheet_name', 'medium', false, '']],
    ['direct keyword against the sheet', { sheetName: 'Vehicles', description: 'Dell laptop' },
      ['Computer', 'description_fallback', 'high', true,
        'Description contains a direct "laptop" keyword for Computer, but source sheet "Vehicles" suggested Motor vehicles. Confirm the correct class before importing.']],
    ['description fallback', { sheetName: 'Register', description: 'Borehole pump 3' },
      ['Irrigation & water infrastructure', 'description_fallback', 'medium', true, 'Description fallback requires review.']],
    ['brand only', { sheetName: 'Register', description: 'Isuzu' }, ['Motor vehicles', 'description_fallback', 'low', true, 'Brand-only fallback requires review.']],
    ['plural keyword', { sheetName: 'Register', description: 'Office chairs' }, ['Furniture & fittings', 'description_fallback', 'medium', true, 'Description fallback requires review.']],
    ['ambiguous description', { sheetName: 'Register', description: 'Pump' }, [null, 'description_fallback', 'low', true, 'Description keyword is ambiguous.']],
    ['nothing', { sheetName: 'Register', description: 'Item 4' }, [null, 'unknown', 'unknown', true, 'Asset class could not be determined.']],
  ])('%s', (_, evidence, [assetClass, source, confidence, needsReview, reason]) => {
    const found = detectClass(Object.freeze(evidence));
    expect([found.assetClass, found.source, found.confidence, found.needsReview, found.reviewReason]).toEqual([assetClass, source, confidence, needsReview, reason]);
  });

  it('keeps the sheet class beside a contradicting description', () => {
    expect(detectClass({ sheetName: 'Vehicles', description: 'Dell laptop' }).sourceSheetClass).toBe('Motor vehicles');
  });

  it.each([
    ['Vehicles', 'Motor vehicles'],
    ['Computer Equipment', 'Computer'],
    ['Plant and equipment', 'Machinery'],
    ['Bates van die plaas', null],
    ['Laptops', null],
    ['2024', null],
  ])('sheet "%s" names %s', (name, named) => {
    expect(sheetNamedClass(name)).toBe(named);
  });

  it('a name that only hints at a class gives its keyword class', () => {
    expect(sheetKeywordClass('Laptops')).toBe('Computer');
    expect(sheetKeywordClass('Vehicles')).toBeNull();
  });
});

describe('heading texts', () => {
  it.each([
    ['Fixed Asset Register 2024', true], ['FixedAssetRegister', true], ['Prepared by: J Botha', true], ['FAR2024', true],
    ['As at 29/02/2024', true], ['29 February 2024', true], ['FY2024', true], ['Sheet3', true], ['Grand total', true],
    ['Motor Vehicles', false], ['EQUIPMENT', false], ['HAIL NETS', false],
  ])('title "%s": %s', (text, title) => {
    expect(isTitleText(text)).toBe(title);
  });

  it.each([['Vehicles (12)', 'Vehicles'], ['Computers - 2024', 'Computers'], ['01 - Furniture', 'Furniture'], ['Land: 01', 'Land'], ['Land 1', 'Land 1']])(
    'numbering stripped from "%s"', (text, stripped) => {
      expect(stripNumbering(text)).toBe(stripped);
    });

  it.each([
    ['Motor Vehicles', 'Motor vehicles', false, false],
    ['02 - Bakkies & Trucks', 'Motor vehicles', false, false],
    ['EQUIPMENT', null, true, false],
    ['Fixed assets - other', null, true, false],
    ['HAIL NETS', null, false, true],
    ['03 - Orchard nets', null, false, true],
    ['Orchard nets', null, false, false],
    ['TOYOTA HILUX', null, false, false],
    ['AB-1234', null, false, false],
    ['KOOS TRADING PTY LTD', null, false, false],
    ['2024', null, false, false],
  ])('"%s": class %s, ambiguous %s, register label %s', (text, heading, ambiguous, label) => {
    expect(classHeadingLabel(text)).toBe(heading);
    expect(isAmbiguousHeading(text)).toBe(ambiguous);
    expect(isRegisterClassLabel(text)).toBe(label);
  });
});
