#pragma once
// The grid every list screen uses: a table view over a query's rows (or any
// item model) with the standard tools: columns that can be moved, sized and
// hidden, sorting by a column header, grouping through the group-by box,
// column filters from the headers and named filter criteria, layouts saved
// and restored per company, user and screen (SysGridTools.h), printing
// (SysGridPrint.h) and the Excel export.
//
//   grid = new TSysGrid(this);
//   grid->ScreenID = "POS010";
//   grid->AddColumn("TillNo", "Till No.", 70, TGridColumnKind::Integer);
//   grid->AddColumn("CostPrice", "Cost", 90, TGridColumnKind::Float);
//   grid->SetQuery(query);
//   sgrd_LoadGrids(grid, "POS010");
//
// A screen's key-press handler passes the main window's tool-button
// commands on with ToolCommand.
#include "SysGridFilter.h"
#include "SysGridStore.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QString>
#include <QTableView>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QTimer;
class QToolButton;
class TGridFindPanel;
class TGridPrinter;
class TQuery;
class TQueryModel;
class TSysGrid;

// The main window's tool-button commands as they reach a screen's key-press
// handler.
namespace sgrd {
constexpr int cmdPRINT = 124;
constexpr int cmdGRIDCUSTOM = 125;
constexpr int cmdGRIDEXCEL = 126;
constexpr int cmdGRIDRESTORE = 127;
constexpr int cmdFIND = 128;
constexpr int cmdFIRST = 129;
constexpr int cmdPREVIOUS = 130;
constexpr int cmdNEXT = 131;
constexpr int cmdLAST = 132;
constexpr int cmdGRIDGROUP = 133;
constexpr int cmdGRIDCOLSORT = 134;
} // namespace sgrd

enum class TGridColumnKind { Text, Integer, Float };

// A designed column: what the screen declares. The column's current place,
// width and visibility live in the view's header.
struct TGridColumn {
    QString Name;        // component name ("col" + field unless given); layouts and the cost rule read it
    QString FieldName;   // the source column it shows
    QString Caption;
    int Width = 100;     // designed width in pixels
    bool Visible = true; // designed visibility
    TGridColumnKind Kind = TGridColumnKind::Text;
    int Decimals = 2;    // Float columns: shown with this many decimals and blank thousands separators
    Qt::Alignment Alignment{};   // horizontal alignment of the cells; none: left for text, right for numbers
    bool Summed = false; // the grid's footer and its group footers show the column's sum
    bool SummedInGroups = true;   // a summed column's sum closes each group too
    int SumDecimals = -1;         // decimals of the column's sums; -1: those of its cells
    QString CountText;   // the footer shows under the column the rows that pass the filters, in "%1"
    QString GroupRowSum; // each group row shows the group's sum of the column, in "%1" ("Quantity : %1")
};

// The grid's rows: the source rows that pass the filters, sorted, and, when
// the grid is grouped, headed by group rows and, when a column is summed,
// closed by a group footer row with the group's sums. One model column per designed
// column. The source rows are read from a store kept column by column: a
// query model's own, or a copy of any other model's rows made whenever that
// model changes.
class TSysGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TSysGridModel(QObject* parent = nullptr);

    // ---- source
    void SetSource(QAbstractItemModel* source);
    QAbstractItemModel* Source() const { return m_source; }
    int SourceRowCount() const;
    // A source value by field name, whether or not the grid shows it;
    // invalid when the source has no such field.
    QVariant SourceValue(int sourceRow, const QString& field) const;

    // ---- columns
    const QList<TGridColumn>& Columns() const { return m_columns; }
    void SetColumns(const QList<TGridColumn>& columns);
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    void SetColumnSummed(int column, bool summed);
    int ColumnOf(const QString& nameOrField) const;   // -1 when none
    QVariant Value(int sourceRow, int column) const;  // raw value of a cell
    QString DisplayText(int sourceRow, int column) const;

    // ---- sorting, grouping, filtering
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    const QList<int>& GroupColumns() const { return m_groupColumns; }
    void SetGroupColumns(const QList<int>& columns);
    const TGridFilter& Filter() const { return m_filter; }
    void SetFilter(const TGridFilter& filter);
    const QHash<int, TGridCondition>& ColumnFilters() const { return m_columnFilters; }
    void SetColumnFilter(int column, const TGridCondition& condition);
    void ClearColumnFilter(int column);
    void ClearFilters();
    bool Filtered() const { return !m_filter.IsEmpty() || !m_columnFilters.isEmpty(); }
    // Distinct texts of a column over the source rows, sorted.
    QStringList DistinctValues(int column, int limit = 500) const;

    // ---- sums of the summed columns (over the rows that pass the filters)
    bool HasSums() const;                // the footer line has a sum or a count to show
    QString SumText(int column) const;   // empty for a column not summed
    QString FooterText(int column) const;   // the sum, else the count, under the column
    bool IsGroupFooter(int row) const;

    // ---- rows as shown
    bool IsGroupRow(int row) const;
    int GroupLevel(int row) const;
    QString GroupText(int row) const;
    bool GroupExpanded(int row) const;
    void ToggleGroup(int row);
    void ExpandAll();
    void CollapseAll();
    int SourceRow(int row) const;          // -1 for a group row
    int RowOfSource(int sourceRow) const;  // -1 when not shown
    int DataRowCount() const { return m_dataRows; }   // source rows that pass the filters

    // One row of the full list with every group expanded (print, export).
    struct TExpandedRow {
        int Source = -1;   // -1 for a group row
        int Level = 0;
        QString Text;      // group rows
    };
    QList<TExpandedRow> ExpandedRows() const;

    // Rebuilds the rows from the source.
    void Rebuild();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void RowsAboutToBeRebuilt();
    void RowsRebuilt();

private:
    struct TGroup {
        QString Key;    // the values of the levels so far, joined
        int Level = 0;
        int Column = 0;
        QString Text;
        QVector<double> Sums;   // per column; empty when none is summed
    };
    struct TShownRow {
        int Source = -1;
        int Group = -1;   // index into m_groups
        bool Footer = false;
    };
    struct TCondition;
    void loadSource();
    void mapSourceColumns();
    int storeColumn(int column) const;   // -1 when the store lacks the column's field
    TCondition prepare(const TGridCondition& condition, int store) const;
    bool matches(const TCondition& condition, int sourceRow) const;
    QVector<int> acceptedRows() const;
    std::vector<quint32> sortRanks(int column, const QVector<int>& rows, bool byShownText) const;
    QVector<int> sortedSourceRows() const;
    bool numberAt(int sourceRow, int column, double* value) const;
    QString sumText(const QVector<double>& sums, int column) const;
    QString formatSum(double sum, int column) const;
    // The rows as shown, with group footers when asked and a column is
    // summed; answers the number of source rows that pass the filters.
    int buildRows(bool honourCollapse, bool footers, QVector<TShownRow>& rows, QVector<TGroup>& groups,
                  QVector<double>* totals = nullptr) const;

    QAbstractItemModel* m_source = nullptr;
    TGridStore m_own;
    const TGridStore* m_store = &m_own;
    QList<TGridColumn> m_columns;
    QVector<int> m_sourceColumn;   // per grid column, -1 when the source lacks it
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<int> m_groupColumns;
    TGridFilter m_filter;
    QHash<int, TGridCondition> m_columnFilters;
    QSet<QString> m_collapsed;
    QVector<TShownRow> m_rows;
    QVector<TGroup> m_groups;
    QVector<double> m_totals;
    int m_dataRows = 0;
};

// The grid's header: movable sections, sorting on click, and, while column
// filtering is on, a filter button at the right of each section.
class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridHeader(QWidget* parent = nullptr);
    bool FilterButtons = false;
    QSet<int> FilteredSections;
    QRect FilterButtonRect(int logicalIndex) const;

    // Puts the sections back in the order they had when the mouse was last
    // pressed on the header.
    void RestoreOrderAtPress();

signals:
    void FilterButtonClicked(int logicalIndex);
    // A section pressed and let go outside the header (globalPos: where).
    void SectionDropped(int logicalIndex, const QPoint& globalPos);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_pressedButton = -1;
    int m_pressedSection = -1;
    QList<int> m_orderAtPress;
};

// The table view: paints group rows across the whole width.
class TGridTableView : public QTableView {
    Q_OBJECT
public:
    explicit TGridTableView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The footer line under the rows: the sums of the summed columns, under
// their columns. It stays in place while the rows scroll and follows the
// columns when they are moved, sized or scrolled sideways.
class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(TGridTableView* view, TSysGridModel* model, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The text under a designed column, empty when it is not summed.
    QString Text(int column) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TGridTableView* m_view;
    TSysGridModel* m_model;
};

class TSysGrid : public QWidget {
    Q_OBJECT
public:
    explicit TSysGrid(QWidget* parent = nullptr);
    ~TSysGrid() override;

    // The screen code the layout is saved under, the print title and the
    // export name the tool commands use (the screen code when empty).
    QString ScreenID;
    QString PrintTitle, PrintSubtitle;
    QString ExportName;

    // ---- designed columns
    int AddColumn(const QString& field, const QString& caption, int width = 100,
                  TGridColumnKind kind = TGridColumnKind::Text, bool visible = true);
    int AddColumn(const TGridColumn& column);
    void ClearColumns();
    int ColumnCount() const;
    const TGridColumn& Column(int column) const;
    int ColumnIndex(const QString& nameOrField) const;   // -1 when none

    // ---- data
    // Shows a snapshot of an open query's rows. Without designed columns
    // every field becomes a column captioned with its name.
    void SetQuery(const TQuery& query);
    // Shows any item model (the grid does not take ownership).
    void SetSourceModel(QAbstractItemModel* model);
    TSysGridModel* Model() const { return m_model; }
    TGridTableView* View() const { return m_view; }
    TGridHeader* Header() const { return m_header; }
    TGridPrinter* Printer();
    TGridFooter* Footer() const { return m_footer; }

    // ---- rows
    int RowCount() const;          // shown rows, group rows included
    int RecordCount() const;       // source rows that pass the filters
    int CurrentSourceRow() const;  // -1 when none or on a group row
    // Keeps the status message "Rows Displayed : n" in a bar's message slot,
    // n being the rows the grid shows (those that pass the filters), after
    // every load and every filter change.
    void ShowRowsDisplayed(class TStatusBar* bar, int index);
    QString RowsDisplayedText() const;
    bool SetCurrentSourceRow(int sourceRow);
    QString FieldText(const QString& field) const;   // of the current row
    QString SourceText(int sourceRow, const QString& field) const;

    // ---- column layout (columns by their designed index)
    QList<int> VisualOrder() const;   // designed indexes in shown order, hidden ones included
    void MoveColumn(int column, int position);
    bool ColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    int ColumnWidth(int column) const;   // also of a hidden column
    void SetColumnWidth(int column, int width);
    // The cells of a designed column aligned so (Qt::AlignHCenter centres).
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    // The column's sum shown in the footer and, when grouped, in each
    // group's footer row.
    void SetColumnSummed(int column, bool summed);
    // Back to the designed order, widths and visibility, without sorting,
    // grouping or filters.
    void RestoreDesignedLayout();

    // ---- sorting
    void SortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    void ClearSort();
    int SortColumn() const;
    Qt::SortOrder SortOrder() const;

    // ---- group-by box and grouping
    void SetGroupByBoxVisible(bool visible);
    bool GroupByBoxVisible() const;
    void GroupBy(int column);     // adds a grouping level
    void Ungroup(int column);
    void SetGroupColumns(const QList<int>& columns);
    QList<int> GroupColumns() const;

    // ---- filtering
    void SetColumnFiltering(bool on);   // the filter buttons of the headers
    bool ColumnFiltering() const;
    void SetColumnFilter(int column, const TGridCondition& condition);
    void ClearColumnFilter(int column);
    void SetFilter(const TGridFilter& filter);
    TGridFilter Filter() const;
    void ClearFilters();
    QString FilterText() const;   // the filters in force, readable; empty when none
    QList<QPair<QString, QString>> FilterColumns() const;   // field and caption of each column

    // ---- finding rows by typing
    // Incremental search: typing in the rows moves to the first row whose
    // focused column starts with the typed text (without regard to case);
    // each further key narrows, Backspace widens, and a pause or Esc starts
    // over.
    void SetIncrementalSearch(bool on);
    bool IncrementalSearch() const { return m_incremental; }
    QString IncrementalText() const { return m_incrementalText; }
    void ResetIncrementalSearch();
    // The find panel above the rows: when on, the first printable key typed
    // in the rows opens it with that key in its box, and Esc closes an open
    // panel before the screen sees the key.
    void SetFindPanel(bool on);
    TGridFindPanel* FindPanel() const { return m_findOn ? m_find : nullptr; }
    bool FindPanelOpen() const;

    // Answers a main-window tool command (sgrd::cmd...): print preview,
    // column chooser, Excel export, group-by box, column filtering and row
    // navigation. False for commands the screen answers itself
    // (GRIDRESTORE, FIND).
    bool ToolCommand(int command);

signals:
    void CurrentRowChanged(int sourceRow);
    void RowDoubleClicked(int sourceRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool incrementalKey(const class QKeyEvent* e);
    bool groupDrag(QObject* watched, QEvent* event);
    void applyDesignedColumns();
    void refreshGroupBox();
    void refreshFilterBar();
    void showHeaderMenu(const QPoint& pos);
    void showFilterMenu(int column);
    void rememberCurrent();
    void restoreCurrent();
    void autoColumns();

    TSysGridModel* m_model;
    TGridTableView* m_view;
    TGridHeader* m_header;
    TGridFooter* m_footer;
    QFrame* m_groupBox;
    QHBoxLayout* m_groupBoxLayout;
    QLabel* m_groupHint;
    QList<QToolButton*> m_groupChips;
    QFrame* m_filterBar;
    QLabel* m_filterText;
    std::unique_ptr<TQueryModel> m_queryModel;
    std::unique_ptr<TGridPrinter> m_printer;
    QHash<int, int> m_widths;   // last width of each section that was shown
    bool m_autoColumns = false;
    int m_keepSource = -1;
    bool m_incremental = false;
    QString m_incrementalText;
    QTimer* m_incrementalPause = nullptr;
    TGridFindPanel* m_find = nullptr;
    bool m_findOn = false;
};

// The layout text of a grid: the INI text saved in SysSaveGrids. Store
// writes the columns' order, widths and visibility, sorting, grouping, the
// group-by box and the column filter buttons under the storage name's
// section. Restore answers false and leaves the grid as it is for a text it
// cannot read (empty, another storage name or version, a malformed value).
QString StoreViewToTextStream(const TSysGrid* view, const QString& storageName);
bool RestoreViewFromTextStream(TSysGrid* view, const QString& text, const QString& storageName);
