// The yearly depreciation schedule saved as a workbook.
import { depreciationScheduleSheetRows, type DepreciationSchedule } from '../engine/depreciationSchedule.ts';
import { exportRowsToExcel } from './exportRowsToExcel.ts';
import { reportFileName } from './fileNames.ts';

export const DEPRECIATION_SCHEDULE_HEADERS = [
  'Asset Class',
  'Asset Code',
  'Asset Name',
  'Original Cost',
  'Opening Accumulated Depreciation',
  'Opening Carrying Value',
  'Additions',
  'Current Year Depreciation',
  'Closing Accumulated Depreciation',
  'Closing Carrying Value',
  'Disposed in FY',
];

export function depreciationScheduleFileName(companyName: string, year: number): string {
  return reportFileName('Depreciation_Schedule', companyName, year);
}

export function exportDepreciationSchedule(schedule: DepreciationSchedule, companyName: string, disclaimer?: string): Promise<boolean> {
  return exportRowsToExcel(depreciationScheduleSheetRows(schedule), depreciationScheduleFileName(companyName, schedule.year), {
    sheetName: 'Depreciation Schedule',
    title: 'Save depreciation schedule export',
    headers: DEPRECIATION_SCHEDULE_HEADERS,
    ...(disclaimer !== undefined ? { disclaimer } : {}),
  });
}
