#pragma once
// The shared grid tools the screens call: the user's saved layout of a
// screen's grid (SysSaveGrids, per company, user and screen), the column
// chooser, the Excel export and the saved grid filters. Printing is in
// SysGridPrint.h.
#include <QString>

#include <functional>

class TSysGrid;
struct TGridColumn;

// Restores the user's saved layout of the screen into the grid; answers
// false, leaving the grid as designed, when none is saved or the saved text
// cannot be read. A failed read raises.
bool sgrd_LoadGrids(TSysGrid* view, const QString& screenID);
// Saves a layout text as the user's layout of the screen (one row per
// company, user and screen). Raises EQorError when it cannot be saved.
void sgrd_SaveGrids(const QString& screenID, const QString& layoutText);
// Deletes the user's saved layout of the screen (through the SQL batch,
// which reports its own failure); answers whether the batch ran.
bool sgrd_DeleteGrids(const QString& screenID);

// The column chooser (TfrmCMN005): shows the grid's columns in their order,
// applies the user's order and choice of shown columns, saves the layout or
// deletes the saved one. Cost columns are not offered to users who may not
// see costs, nor profit and GP columns to users who may not see costs or
// profits; they keep their visibility and follow the offered columns.
void sgrd_CustomiseGrid(TSysGrid* view, const QString& screenID);
// Whether the chooser leaves a column out for the logged-in user.
bool sgrd_ColumnRestricted(const TGridColumn& column);

// Exports the grid (visible columns in their shown order, every row that
// passes its filters, groups expanded) to a new workbook
// <program folder>/Temp/<name>-<date-time stamp>.xlsx and opens it with the
// desktop's program. Answers the file written. Raises EQorError when the
// workbook cannot be written.
QString sgrd_ExportToExcel(TSysGrid* grid, const QString& name);
// Writes the workbook itself; false with the reason in error.
bool sgrd_WriteWorkbook(const TSysGrid* grid, const QString& path, const QString& sheetName, QString* error);
// The export's text form: the same columns and rows as the workbook, one
// line per row (lines end with CR LF), cells separated by Separator, each
// cell the text the grid shows (amounts by the amount formatter); a cell
// holding the separator, a quote or a line break is quoted, its quotes
// doubled.
QString sgrd_ExportText(const TSysGrid* grid, QChar separator = QLatin1Char(','));

// The tool-button commands of a list screen with one grid: print, the
// column chooser, the Excel export under the screen's name, the layout
// restore (rebuild builds the grid afresh), moving between rows, sorting,
// and grouping from the last row. Other commands are ignored.
void sgrd_ListCommand(TSysGrid* grid, const QString& screenID, int command, const std::function<void()>& rebuild);

// The "Data Grid Filters" screen (TfrmQOR150) for a grid: true when the
// user applied a filter, which is then in force on the grid.
bool sfqor_ShowGridFilter(const QString& formCode, const QString& formName, const QString& subKey, TSysGrid* view);
