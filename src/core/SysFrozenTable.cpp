/*
 * Keeps the leading columns and the last row of a table in sight by laying further table views
 * over its edges. The overlays share the view's model and selection, so only layout and scrolling
 * have to be kept in step. The sfz_ functions reach one helper object per view, which makes or
 * drops overlays in rebuild(), copies column order, hiding and widths in syncColumns(), and sets
 * positions and scroll values in place(). Signals and events of the view lead back to the last
 * two, and model changes do so through a queued call.
 */
#include "SysFrozenTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include <utility>

namespace {

// The object name under which frozen() finds the helper; no other record of it is kept.
const char* const kName = "sfzFrozenTable";

// Lives as a child of the view it serves. Three overlays at most: the fixed
// columns (with their header) down the left edge, the footer row along the
// bottom edge, and where both meet the footer's fixed cells.
class TFrozenTable : public QObject {
public:
    explicit TFrozenTable(QTableView* view);
    void SetColumns(int columns);
    void SetFooter(bool fixed);
    int Columns() const { return m_columns; }
    bool Footer() const { return m_footer; }
    QTableView* Left() const { return m_left; }
    QTableView* Bottom() const { return m_bottom; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeOverlay(bool header);
    void rebuild();
    void syncColumns();
    void place();
    void placeLater(bool columns);
    void keepCurrentClear(const QModelIndex& current);
    int fixedWidth() const;
    int lastRow() const;
    // The view is being taken down: its parts may be gone, or it is no
    // longer a table (its own destructor has run, a widget's is running).
    // (Asked through a plain object pointer, taken while the view was whole.)
    bool gone() const { return m_gone || !qobject_cast<QTableView*>(m_viewObject); }

    QTableView* m_view;
    QObject* m_viewObject;
    int m_columns = 0;
    bool m_footer = false;
    QTableView* m_left = nullptr;
    QTableView* m_bottom = nullptr;
    QTableView* m_corner = nullptr;
    int m_footY = 0;   // the footer overlay's top in viewport coordinates
    // Set while place() runs, because the geometry and scroll changes it makes send signals that
    // call place() again.
    bool m_placing = false;
    bool m_later = false;         // a placing is queued
    bool m_columnsLater = false;  // and it syncs the columns first
    bool m_gone = false;   // the view is being taken down: its parts may be gone
};

// The model and selection model are connected here and not again, so the view must have both
// before its first column or footer is fixed. The view is the parent and deletes this object.
TFrozenTable::TFrozenTable(QTableView* view) : QObject(view), m_view(view), m_viewObject(view)
{
    setObjectName(QString::fromLatin1(kName));
    QHeaderView* h = view->horizontalHeader();
    // These parts can be deleted before this object while the view is taken down. The flag stops a
    // late signal from reaching for them.
    for (QObject* part : {static_cast<QObject*>(view->viewport()), static_cast<QObject*>(h),
                          static_cast<QObject*>(view->verticalHeader())})
        connect(part, &QObject::destroyed, this, [this] { m_gone = true; });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // A new width or order changes both the overlays' columns and the room they need, so columns
    // are synced before placing.
    connect(h, &QHeaderView::sectionResized, this, [this] { syncColumns(); place(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { syncColumns(); place(); });
    // Queued, because the overlays' headers may not yet have heard of the same change in the
    // model.
    connect(h, &QHeaderView::sectionCountChanged, this, [this] { placeLater(true); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(h, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        for (QTableView* o : {m_left, m_bottom, m_corner})
            if (o) {
                // An overlay's header passes its sort indicator on to the view; blocked, it does
                // not echo this change back.
                const QSignalBlocker block(o->horizontalHeader());
                o->horizontalHeader()->setSortIndicator(section, order);
            }
    });
    connect(view->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        for (QTableView* o : {m_left, m_bottom, m_corner})
            if (o)
                o->setRowHeight(row, size);
        place();
    });
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { place(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { place(); });
    }
    // A change of the model is placed once every view has taken it in: the
    // overlays' headers hear of it after this object does, and an overlay
    // shown before its header has counted the new rows counts them twice.
    if (QAbstractItemModel* model = view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { placeLater(false); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { placeLater(false); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { placeLater(false); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { placeLater(false); });
    }
    // The overlays cover cells of the view, so a cell that has just become current may lie hidden
    // behind one.
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) { keepCurrentClear(current); });
}

// Copies the view's settings as they stand now. Later on, only column layout, column delegates,
// row heights, the sort indicator and scroll modes are carried over, so another setting changed on
// the view does not reach an existing overlay.
QTableView* TFrozenTable::makeOverlay(bool header)
{
    QHeaderView* h = m_view->horizontalHeader();
    auto* o = new QTableView(m_view);
    o->setModel(m_view->model());
    // Must follow setModel, which gives the overlay a selection model of its own. Sharing the
    // view's makes a selection made in either show in both.
    o->setSelectionModel(m_view->selectionModel());
    o->setItemDelegate(m_view->itemDelegate());
    o->setFocusPolicy(Qt::NoFocus);
    o->setFrameShape(QFrame::NoFrame);
    // The bars are hidden but still in use: place() scrolls the overlay by setting their values.
    o->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    o->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    o->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    o->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // it shares the view's current cell, but only place() scrolls it
    o->setAutoScroll(false);
    o->setSelectionBehavior(m_view->selectionBehavior());
    o->setSelectionMode(m_view->selectionMode());
    o->setEditTriggers(m_view->editTriggers());
    o->setAlternatingRowColors(m_view->alternatingRowColors());
    o->setWordWrap(m_view->wordWrap());
    o->setShowGrid(m_view->showGrid());
    o->setGridStyle(m_view->gridStyle());
    o->setTextElideMode(m_view->textElideMode());
    o->verticalHeader()->hide();
    o->verticalHeader()->setMinimumSectionSize(m_view->verticalHeader()->minimumSectionSize());
    o->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    // The default height was copied just before, so only rows that differ from it need a height of
    // their own.
    for (int r = 0; r < m_view->model()->rowCount(m_view->rootIndex()); ++r)
        if (m_view->rowHeight(r) != o->rowHeight(r))
            o->setRowHeight(r, m_view->rowHeight(r));
    QHeaderView* oh = o->horizontalHeader();
    // Only the left overlay asks for a header, and it gets one only if the view shows its own.
    oh->setVisible(header && !h->isHidden());
    oh->setSectionsMovable(false);
    oh->setMinimumSectionSize(h->minimumSectionSize());
    oh->setDefaultAlignment(h->defaultAlignment());
    oh->setHighlightSections(h->highlightSections());
    oh->setSectionsClickable(h->sectionsClickable());
    oh->setSortIndicatorShown(h->isSortIndicatorShown());
    oh->setSortIndicatorClearable(h->isSortIndicatorClearable());
    oh->setSortIndicator(h->sortIndicatorSection(), h->sortIndicatorOrder());
    // a click on a fixed column's header sorts the view as a click on its own would
    connect(oh, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        // The view's header then signals in turn and the other overlays take the indicator with
        // their signals blocked, which ends the round.
        m_view->horizontalHeader()->setSortIndicator(section, order);
    });
    connect(oh, &QHeaderView::sectionResized, this, [this, o](int column, int, int size) {
        // Dragging a column edge in the left overlay sets the view's width, and the view's signal
        // brings the other overlays along. Hiding a section also reports a resize, to 0, which
        // must not become the view's width.
        if (o == m_left && size > 0 && !m_view->isColumnHidden(column))
            m_view->setColumnWidth(column, size);
    });
    // The overlay takes no focus itself, so a press hands it to the view and the keyboard goes on
    // working there.
    connect(o, &QAbstractItemView::pressed, m_view, [this] { m_view->setFocus(); });
    // Sent on as the view's own signal, so its listeners need not know of the overlays. The index
    // fits as it is, since the model is shared.
    connect(o, &QAbstractItemView::clicked, m_view, [this](const QModelIndex& i) { emit m_view->clicked(i); });
    connect(o, &QAbstractItemView::doubleClicked, m_view,
            [this](const QModelIndex& i) { emit m_view->doubleClicked(i); });
    // A scroll value set before the overlay has its full range is cut to the range of that moment,
    // so placing is repeated when the range changes.
    connect(o->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { place(); });
    connect(o->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { place(); });
    return o;
}

void TFrozenTable::SetColumns(int columns)
{
    // A negative number counts as 0, which releases the columns.
    m_columns = qMax(0, columns);
    // The overlay and keepCurrentClear() work in pixels, so the view has to scroll in pixels too.
    // Releasing the columns does not set the old mode back.
    if (m_columns > 0)
        m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    rebuild();
}

void TFrozenTable::SetFooter(bool fixed)
{
    m_footer = fixed;
    if (fixed)
        m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    rebuild();
}

// Makes the overlays that are wanted and missing, and drops those no longer wanted. Two fixed
// columns with a footer need all three; a footer alone needs only the bottom one.
void TFrozenTable::rebuild()
{
    auto keep = [this](QTableView*& o, bool wanted, bool header) {
        if (wanted && !o)
            o = makeOverlay(header);
        else if (!wanted && o) {
            // Hidden at once, because deleteLater() waits for the event loop. Clearing the pointer
            // makes the loops over the overlays skip it from now on.
            o->hide();
            o->deleteLater();
            o = nullptr;
        }
    };
    keep(m_left, m_columns > 0, true);
    keep(m_bottom, m_footer, false);
    keep(m_corner, m_columns > 0 && m_footer, false);
    // Columns come first, because the scroll ranges place() works with depend on their widths.
    syncColumns();
    place();
}

void TFrozenTable::syncColumns()
{
    if (gone())
        return;
    QHeaderView* h = m_view->horizontalHeader();
    const int count = h->count();
    QList<int> fixed;
    // Counted by position on screen, hidden columns included: with three fixed and the second
    // hidden, two are seen.
    for (int v = 0; v < qMin(m_columns, count); ++v)
        fixed << h->logicalIndex(v);
    for (QTableView* o : {m_left, m_bottom, m_corner}) {
        if (!o)
            continue;
        QHeaderView* oh = o->horizontalHeader();
        for (int v = 0; v < count; ++v) {
            const int column = h->logicalIndex(v);
            const int at = oh->visualIndex(column);
            // Working from the left, each move settles position v and leaves those before it
            // alone. For the view's order 2, 0, 1 against 0, 1, 2, moving column 2 to the front is
            // enough. A negative position means the overlay's header does not have the section
            // yet.
            if (at != v && at >= 0)
                oh->moveSection(at, v);
        }
        for (int c = 0; c < count; ++c) {
            // The bottom overlay keeps the columns the view shows, as it scrolls sideways with it;
            // the left and corner overlays keep only the fixed ones.
            const bool hidden = h->isSectionHidden(c) || (o != m_bottom && !fixed.contains(c));
            if (oh->isSectionHidden(c) != hidden)
                oh->setSectionHidden(c, hidden);
            if (!h->isSectionHidden(c) && oh->sectionSize(c) != h->sectionSize(c)) {
                // Blocked so that the overlay's resize handler does not write the width back to
                // the view.
                const QSignalBlocker block(oh);
                oh->resizeSection(c, h->sectionSize(c));
            }
            if (o->itemDelegateForColumn(c) != m_view->itemDelegateForColumn(c))
                o->setItemDelegateForColumn(c, m_view->itemDelegateForColumn(c));
        }
    }
}

int TFrozenTable::fixedWidth() const
{
    QHeaderView* h = m_view->horizontalHeader();
    int width = 0;
    for (int v = 0; v < qMin(m_columns, h->count()); ++v) {
        const int column = h->logicalIndex(v);
        if (!h->isSectionHidden(column))
            width += h->sectionSize(column);
    }
    // Visible columns of 80 and 60 give 140, but only 100 in a viewport 100 wide.
    return qMin(width, m_view->viewport()->width());
}

// Gives -1 without a model or without rows, which place() takes as having no footer to show.
int TFrozenTable::lastRow() const
{
    const QAbstractItemModel* model = m_view->model();
    return model ? model->rowCount(m_view->rootIndex()) - 1 : -1;
}

void TFrozenTable::place()
{
    if (m_placing || gone())
        return;
    m_placing = true;
    // The viewport's rectangle is in the view's coordinates, and so are the overlays, as the
    // view's children. Row positions count from the viewport's top, so vp.y() is added to them
    // below.
    const QRect vp = m_view->viewport()->geometry();
    QHeaderView* h = m_view->horizontalHeader();
    const int headerHeight = h->isHidden() ? 0 : h->height();
    const int fixedW = fixedWidth();
    const int last = lastRow();
    int footHeight = 0;
    if (m_footer && last >= 0 && !m_view->isRowHidden(last)) {
        footHeight = qMin(m_view->rowHeight(last), vp.height());
        // With a viewport 300 high and a last row of 20, the footer stands at 280 at the lowest. A
        // last row at 500 is drawn at 280; in a short table, with the row at 100, the overlay lies
        // exactly on it.
        m_footY = qMax(0, qMin(vp.height() - footHeight, m_view->rowViewportPosition(last)));
    }
    if (m_left) {
        m_left->setVisible(fixedW > 0);
        m_left->horizontalHeader()->setFixedHeight(headerHeight);
        // Starts one header height above the viewport, so that its header covers the view's and
        // the rows below line up.
        m_left->setGeometry(vp.x(), vp.y() - headerHeight, fixedW, vp.height() + headerHeight);
        if (m_left->verticalScrollMode() != m_view->verticalScrollMode())
            m_left->setVerticalScrollMode(m_view->verticalScrollMode());
        // Set after the modes are made equal, since the same value means rows in one mode and
        // pixels in the other.
        m_left->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    }
    for (QTableView* o : {m_bottom, m_corner}) {
        if (!o)
            continue;
        o->setVisible(footHeight > 0);
        // The overlay is exactly one row high, so its last row must have the view's height before
        // it is scrolled to its end.
        if (footHeight > 0 && o->rowHeight(last) != m_view->rowHeight(last))
            o->setRowHeight(last, m_view->rowHeight(last));
        o->setGeometry(vp.x(), vp.y() + m_footY, o == m_corner ? fixedW : vp.width(), footHeight);
        o->verticalScrollBar()->setValue(o->verticalScrollBar()->maximum());
    }
    if (m_bottom) {
        if (m_bottom->horizontalScrollMode() != m_view->horizontalScrollMode())
            m_bottom->setHorizontalScrollMode(m_view->horizontalScrollMode());
        m_bottom->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
    }
    // Raised in this order, the corner ends on top of the other two, where they overlap.
    for (QTableView* o : {m_left, m_bottom, m_corner})
        if (o)
            o->raise();
    m_placing = false;
}

// Gathers several changes into one placing. A request to sync columns is kept even if the queued
// call was first asked for without it.
void TFrozenTable::placeLater(bool columns)
{
    m_columnsLater = m_columnsLater || columns;
    if (m_later)
        return;
    m_later = true;
    // The call is bound to this object and is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a change arriving during it queues a new placing.
            m_later = false;
            if (std::exchange(m_columnsLater, false))
                syncColumns();
            place();
        },
        Qt::QueuedConnection);
}

// Scrolls the view just far enough to bring a newly current cell out from behind the overlays.
void TFrozenTable::keepCurrentClear(const QModelIndex& current)
{
    if (!current.isValid() || gone())
        return;
    const QRect r = m_view->visualRect(current);
    const int fixedW = m_left && m_left->isVisible() ? fixedWidth() : 0;
    const int column = current.column();
    const int visual = m_view->horizontalHeader()->visualIndex(column);
    // Cells in the fixed columns are left alone, as the overlay itself shows them. With 140 pixels
    // fixed and a cell starting at 100, the view scrolls back by 40 and the cell starts at 140.
    if (fixedW > 0 && visual >= m_columns && r.left() < fixedW) {
        QScrollBar* bar = m_view->horizontalScrollBar();
        bar->setValue(bar->value() - (fixedW - r.left()));
    }
    // The footer row is shown by its overlay and needs no scrolling. With the footer at 280 and a
    // cell ending at 289, the view moves by 10 and the cell ends at 279.
    if (m_bottom && m_bottom->isVisible() && current.row() != lastRow() && r.bottom() >= m_footY) {
        QScrollBar* bar = m_view->verticalScrollBar();
        bar->setValue(bar->value() + (r.bottom() + 1 - m_footY));
    }
}

// Only listens: the base class returns false, so the event goes on to the watched object.
bool TFrozenTable::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

TFrozenTable* frozen(const QTableView* view)
{
    // The class has no Q_OBJECT macro, so the child is found by name as a QObject and then checked
    // with dynamic_cast. Searching direct children only keeps helpers of tables nested deeper out
    // of it.
    return view ? dynamic_cast<TFrozenTable*>(
                      view->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
                : nullptr;
}

TFrozenTable* frozenMade(QTableView* view)
{
    TFrozenTable* f = frozen(view);
    return f ? f : new TFrozenTable(view);
}

} // namespace

void sfz_FixColumns(QTableView* view, int columns)
{
    // Releasing columns on a view without a helper does nothing and creates none; with a helper, 0
    // must still get through to remove the overlay.
    if (view && (columns > 0 || frozen(view)))
        frozenMade(view)->SetColumns(columns);
}

void sfz_FixFooter(QTableView* view, bool fixed)
{
    if (view && (fixed || frozen(view)))
        frozenMade(view)->SetFooter(fixed);
}

// Returns the number asked for, which may be more than the view has columns.
int sfz_FixedColumns(const QTableView* view)
{
    const TFrozenTable* f = frozen(view);
    return f ? f->Columns() : 0;
}

bool sfz_FooterFixed(const QTableView* view)
{
    const TFrozenTable* f = frozen(view);
    return f && f->Footer();
}

// Null while no columns are fixed. The overlay is deleted when they are released, so the pointer
// should not be kept.
QTableView* sfz_ColumnsOverlay(const QTableView* view)
{
    const TFrozenTable* f = frozen(view);
    return f ? f->Left() : nullptr;
}

// Null while the footer is not fixed, with the same limit on keeping the pointer.
QTableView* sfz_FooterOverlay(const QTableView* view)
{
    const TFrozenTable* f = frozen(view);
    return f ? f->Bottom() : nullptr;
}
