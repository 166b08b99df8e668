#pragma once
// Fixed columns and a fixed footer row for any table view. The view keeps
// its model and selection; copies of it laid over its left edge and its
// bottom edge show the fixed cells, kept in step with its scrolling, its
// column widths and its row heights.
//
//   sfz_FixColumns(grid, 2);   // the first two columns stay while the rows scroll sideways
//   sfz_FixFooter(grid);       // the last row (the totals) stays below the rows
//
// Either call may be repeated: the last count given counts, 0 or false
// takes the fixing away.
class QTableView;

void sfz_FixColumns(QTableView* view, int columns);
void sfz_FixFooter(QTableView* view, bool fixed = true);

// What a view keeps fixed, and the overlays that show it (for tests):
// nullptr when nothing of that kind is fixed.
int sfz_FixedColumns(const QTableView* view);
bool sfz_FooterFixed(const QTableView* view);
QTableView* sfz_ColumnsOverlay(const QTableView* view);
QTableView* sfz_FooterOverlay(const QTableView* view);
