// The program's square logo for the top left of a styled workbook's cover.
import type ExcelJS from 'exceljs';

export const LOGO_PNG_BASE64 = 'iVBORw0KGgoAAAANSUhEUgAAADYAAAA2CAIAAAADJ/2KAAAAUklEQVR42u3YsQ0AEBRAwb+BRmcGa5vBeDYQEYVwyRvg6hep1MsLRERERMTHiLm3SYiIiIiIiIiIiIiIiIiIiOvEUyEiIiIi/kX0uhERERERNxr1KmCDfvHO6gAAAABJRU5ErkJggg==';

/** Places the logo at the top left of the sheet, 54 by 54 pixels. */
export function addLogo(workbook: ExcelJS.Workbook, sheet: ExcelJS.Worksheet): void {
  const imageId = workbook.addImage({ base64: LOGO_PNG_BASE64, extension: 'png' });
  sheet.addImage(imageId, { tl: { col: 0.1, row: 0.1 }, ext: { width: 54, height: 54 }, editAs: 'oneCell' });
}
