/*
 * Shows errors and questions through dlg_Show, places forms on the screen, and handles combos,
 * grids and status panels. The dialog helpers fill a TDialogRequest, wait for the answer and,
 * except for the access refusal, let pending events run. Error texts travel through the shared
 * xErrMessage and xErrComment, which the error-table look-up fills and sg_ShowError empties.
 * Status messages are kept in shared slots: sg_StatusMessage writes them and switches a panel to
 * owner drawing, and sg_DrawStatusPanel later paints the panel from them.
 */
#include "SysFuncGlobal.h"

#include "DataSYS.h"
#include "DataUCMN.h"
#include "SysMessages.h"
#include "SysStatusBar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

// The global unit's errors and standard dialogs, screen placing, controls
// and status messages.

using namespace qor;

// ------------------------------------------------------------------ errors and standard dialogs

namespace {

// The dialog seam reports a run without a screen by the field "Silent" set to "Y"; a missing field
// counts as shown.
bool answeredSilently(const TDialogAnswer& a) { return a.Fields.value(QStringLiteral("Silent")) == "Y"; }

void processPendingMessages()
{
    // Without an application object there is no event queue to work off, so the call does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

void sg_ShowError(const QString& errorNo, const QString& message, const QString& prgName, const QString& routine)
{
    sg_ClearReturnValues(QString());

    // The message comes by reference and may be xErrMessage itself, so it is copied before the
    // look-up empties that variable.
    QString text = message;
    if (errorNo.startsWith('&')) {
        // The rest names a row of the error-message table. A rest that is no
        // number has no row: the caller's message stands.
        bool isNumber = false;
        // "&1205" looks up row 1205, while "1205" without the "&" shows the caller's message as it
        // is.
        const int number = errorNo.mid(1).trimmed().toInt(&isNumber);
        if (isNumber && sg_GetErrorMessage(number))
            text = xErrMessage;
    }

    TDialogRequest r;
    r.Kind = QStringLiteral("ERROR");
    r.Fields.insert("xErrorNo", errorNo);
    r.Fields.insert("xMessage", "\r" + text);
    // After a look-up this is the row's comment, or empty when no row was found; without one it is
    // whatever xErrComment already held.
    r.Fields.insert("xComment", "\r" + xErrComment);
    r.Fields.insert("xPrgName", prgName);
    r.Fields.insert("xRoutine", routine);
    r.Fields.insert("xVersion", xEXEVersion);
    r.Fields.insert("xLogMsg", QString());
    if (!xLogMessage.trimmed().isEmpty()) {
        r.Fields.insert("xLogMsg", xLogMessage);
        // Emptied before the dialog opens, so an error raised while it is up does not repeat the
        // same log text.
        xLogMessage.clear();
    }
    const TDialogAnswer a = dlg_Show(r);
    xErrComment.clear();
    // Nothing was shown on a silent run: the text stays for the caller.
    if (answeredSilently(a))
        xErrMessage = text;
    else
        xErrMessage.clear();
    processPendingMessages();
}

bool sg_GetErrorMessage(int errorNo)
{
    // Both texts are emptied first, so a false result never leaves those of an earlier error
    // behind.
    xErrMessage.clear();
    xErrComment.clear();
    // Before the common database is open (or after it closed) there is no
    // table to read: the number is not found, and the caller's report stands.
    if (!cData || !cData->CorvaneCommon.Connected())
        return false;
    TQuery q(QStringLiteral("vcErrorMessages"), &cData->CorvaneCommon);
    q.SQL << QStringLiteral("SELECT ErrorNo, Message, Comment ") << QStringLiteral(" FROM vcErrorMessages ")
          << " WHERE Suite = " + sql_Quote(xSuite) << " AND ErrorNo = " + sql_Quote(QString::number(errorNo));
    try {
        q.Open();
    } catch (const EQorError& e) {
        // The number carries no "&", so this report does not start another look-up in the table
        // that has just failed. The exception then goes on to the caller.
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: vcErrorMessages :-\r" + e.Message,
                     QStringLiteral("SysFuncGlobal"), QString());
        throw;
    }
    if (q.Eof())
        return false;
    xErrMessage = q.FieldByName(QStringLiteral("Message")).AsString();
    xErrComment = q.FieldByName(QStringLiteral("Comment")).AsString();
    return true;
}

namespace {
// The name of the text field is a parameter because the warning box reads "xWarning" where the
// other two read "xMessage". The timer is passed twice, as a field and as TimerMs.
void showBox(const QString& kind, const QString& field, const QString& message, int timer)
{
    TDialogRequest r;
    r.Kind = kind;
    r.Fields.insert(field, message);
    r.Fields.insert(QStringLiteral("xTimer"), QString::number(timer));
    if (kind == "INFORMATION")
        r.Fields.insert(QStringLiteral("xVersion"), xEXEVersion);
    r.TimerMs = timer;
    dlg_Show(r);
    processPendingMessages();
}
} // namespace

void sg_ShowInformation(const QString& message, int timer)
{
    showBox(QStringLiteral("INFORMATION"), QStringLiteral("xMessage"), message, timer);
}

void sg_ShowMessage(const QString& message, int timer)
{
    showBox(QStringLiteral("MESSAGE"), QStringLiteral("xMessage"), message, timer);
}

void sg_ShowWarning(const QString& message, int timer)
{
    showBox(QStringLiteral("WARNING"), QStringLiteral("xWarning"), message, timer);
}

bool sg_AskYesNo(const QString& title, const QString& question)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("YESNO");
    r.Fields.insert(QStringLiteral("xTitle"), title);
    r.Fields.insert(QStringLiteral("xMessage"), "\r" + question);
    // Any answer other than "YES" counts as No.
    const bool yes = dlg_Show(r).Result == "YES";
    processPendingMessages();
    return yes;
}

bool sg_AskPrint(const QString& message)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("PRINT");
    r.Fields.insert(QStringLiteral("xMessage"), message);
    const bool yes = dlg_Show(r).Result == "YES";
    processPendingMessages();
    processPendingMessages();
    return yes;
}

void sg_ShowSecurityAccess(const QString& errorNo, const QString& prgName, const QString& routine, int level)
{
    TDialogRequest r;
    r.Kind = QStringLiteral("SECURITY");
    r.Fields.insert(QStringLiteral("xErrorNo"), errorNo);
    r.Fields.insert(QStringLiteral("xPrgName"), prgName);
    r.Fields.insert(QStringLiteral("xRoutine"), routine);
    // The level only travels with the request; no position is worked out here.
    r.Fields.insert(QStringLiteral("Level"), QString::number(level));
    dlg_Show(r);
}

namespace {
QRect screenRect()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->geometry();
    // Without a graphical application or a primary screen, a nominal 1024 by 768 keeps the placing
    // sums defined.
    return QRect(0, 0, 1024, 768);
}
} // namespace

int sg_CentreTop(const QWidget* form, int level)
{
    // On a screen 768 high, a form 600 high at level 2 gets (768 - 600) / 2 + 20 = 104. A form
    // higher than the screen can get a negative top.
    int top = (screenRect().height() - form->height()) / 2;
    if (level >= 1)
        top += level * 10;
    return top;
}

int sg_CentreLeft(const QWidget* form, int level)
{
    // On a screen 1024 wide, a form 800 wide at level 1 gets 112 + 10 = 122.
    int left = (screenRect().width() - form->width()) / 2;
    if (level >= 1)
        left += level * 10;
    return left;
}

// ------------------------------------------------------------------ screen, controls and status messages

void sg_SetCursor(const QString& kind)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const QString k = kind.toUpper();
    // Qt keeps override cursors on a stack. Changing the top entry when there is one avoids
    // stacking a new cursor with each call.
    const auto set = [](Qt::CursorShape shape) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        else
            QGuiApplication::setOverrideCursor(QCursor(shape));
    };
    if (k == "RESET") {
        // Takes every override off the stack, including those set elsewhere, so that the normal
        // cursor really returns.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (k == "BUSY") {
        set(Qt::WaitCursor);
    } else if (k == "HAND") {
        set(Qt::PointingHandCursor);
    } else if (k == "SQL") {
        set(Qt::BusyCursor);
    }
    processPendingMessages();
}

void sg_PlaceForm(QWidget* form, int topOffset, int leftOffset, int stretch)
{
    const QRect screen = screenRect();
    int offset = topOffset;
    // A positive offset counts steps of 10 pixels, with one step more for branch categories "H"
    // and "R": 2 becomes 3 steps, or 30 pixels. Zero or a negative offset is used as plain pixels.
    if (offset > 0) {
        if (xBranchCategory == "H" || xBranchCategory == "R")
            ++offset;
        offset *= 10;
    }
    const int top = (screen.height() - form->height()) / 2 + offset + 30;
    int left = (screen.width() - form->width()) / 2;
    // Same rule as for the top, without the extra step: 3 moves the form 30 pixels right, -3 moves
    // it 3 pixels left.
    left += leftOffset >= 1 ? leftOffset * 10 : leftOffset;
    form->move(left, top);
    // Stretching keeps the top just worked out from the old height and leaves 30 pixels free
    // below: with a top of 144 on a screen 768 high, the form becomes 594 high.
    if (stretch == 1)
        form->resize(form->width(), screen.height() - top - 30);
}

int sg_ComboIndexOf(const QString& code, const QComboBox* combo, int byCode)
{
    const QString wanted = code.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        // With byCode 1 only the part of the item before "-" is compared, otherwise the whole
        // item. The comparison is case-sensitive, and the first match wins.
        const QString key = byCode == 1 ? sg_TextBefore(item, QStringLiteral("-"), QStringLiteral("Y")) : item.trimmed();
        if (key == wanted)
            return i;
    }
    return -1;
}

namespace {
QString columnText(const QComboBox* combo, int row, int column)
{
    const QAbstractItemModel* m = combo->model();
    // Rows are counted below the combo's root index, as the combo itself counts them. A cell the
    // model does not have gives an empty text.
    return m->index(row, column, combo->rootModelIndex()).data(Qt::DisplayRole).toString().trimmed();
}
} // namespace

QString sg_ColumnComboText(const QComboBox* combo, int column)
{
    if (combo->currentIndex() < 0)
        return QString();
    return columnText(combo, combo->currentIndex(), column);
}

int sg_ColumnComboIndexOf(const QString& text, const QComboBox* combo, int column)
{
    const QString wanted = text.trimmed();
    // Unlike sg_ComboIndexOf, no match gives 0, the same as a match in the first row. The loop
    // does not stop at a match, so the last of several equal rows is returned.
    int found = 0;
    for (int i = 0; i < combo->count(); ++i)
        if (columnText(combo, i, column) == wanted)
            found = i;
    return found;
}

void sg_ClearGrid(QTableWidget* grid, bool hasFooter, int mode)
{
    // The grid's "FixedRows" property tells how many top rows are headings, 1 when it is not set.
    // Heading rows below row 0 lose their text but keep their background.
    const int fixedRows = grid->property("FixedRows").isValid() ? grid->property("FixedRows").toInt() : 1;
    const auto emptyRow = [grid](int row, bool resetColour) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem* item = grid->item(row, c)) {
                if (resetColour)
                    item->setBackground(QBrush());
                item->setText(QString());
            }
    };
    // With 10 rows and a footer, last is 8: rows 1 to 8 are emptied and row 9 is left alone.
    const int last = grid->rowCount() - 1 - (hasFooter ? 1 : 0);
    for (int row = 1; row <= last; ++row)
        emptyRow(row, row >= fixedRows);
    if (mode == 0 || mode == 1) {
        grid->setRowCount(hasFooter ? 3 : 2);
        if (hasFooter)
            emptyRow(2, false);
    }
}

namespace {
// The first panel that shows status messages: panel 1, or panel 2 when
// panel 1 carries a button.
int firstMessagePanel(const TStatusBar* bar)
{
    return bar->PanelCount() > 1 && bar->Panel(1).Button ? 2 : 1;
}
} // namespace

void sg_StatusMessage(const QString& kind, const QString& text, TStatusBar* bar, int index)
{
    if (!bar)
        return;
    // Index 1 is the first message panel: panel 1, or panel 2 when panel 1 carries a button.
    const int panel = index + firstMessagePanel(bar) - 1;
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, false);
    if (index >= 1 && index <= 6) {
        xStatusText[index] = text;
        xStatusKind[index] = kind;
    }
    // Owner drawing goes on only after the slots are written, because sg_DrawStatusPanel reads
    // text and kind from them.
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, true);
    processPendingMessages();
}

void sg_ClearStatusMessage(TStatusBar* bar, int index)
{
    if (!bar)
        return;
    // Only this bar's panel is switched back. The shared slot keeps its text, which other bars may
    // still be showing.
    const int panel = index + firstMessagePanel(bar) - 1;
    if (panel >= 0 && panel < bar->PanelCount())
        bar->SetOwnerDraw(panel, false);
}

void sg_DrawStatusPanel(TStatusBar* bar, int panel, const QRect& rect)
{
    QPainter* canvas = bar ? bar->Canvas() : nullptr;
    if (!canvas)
        return;
    QFont font = canvas->font();
    font.setPointSize(8);
    canvas->setFont(font);

    int icon = 49;
    QStyle::StandardPixmap fallback = QStyle::SP_MessageBoxQuestion;
    // The reverse of the sum in sg_StatusMessage: with a button on panel 1, panel 2 reads slot 1.
    // Panels outside slots 1 to 6 get only the question icon.
    const int k = panel - firstMessagePanel(bar) + 1;
    if (k >= 1 && k <= 6) {
        struct Look {
            const char* kind;
            QColor background;
            QColor text;
            int icon;
            QStyle::StandardPixmap fallback;
        };
        static const Look looks[] = {
            {"Msg", QColor(213, 255, 213), Qt::black, 29, QStyle::SP_MessageBoxInformation},
            {"Info", QColor(255, 243, 159), Qt::black, 28, QStyle::SP_MessageBoxInformation},
            {"Error", Qt::red, Qt::white, 72, QStyle::SP_MessageBoxCritical},
            {"Warn", Qt::yellow, Qt::black, 50, QStyle::SP_MessageBoxWarning},
            {"Alert", QColor(255, 166, 166), Qt::black, 101, QStyle::SP_MessageBoxWarning},
        };
        // A kind that is not in the table keeps the current background and pen and the question
        // icon, but its text is still drawn.
        for (const Look& l : looks)
            if (xStatusKind[k] == QLatin1String(l.kind)) {
                canvas->fillRect(rect, l.background);
                canvas->setPen(l.text);
                icon = l.icon;
                fallback = l.fallback;
                break;
            }
        // The text starts 30 pixels in, clear of the icon that covers pixels 6 to 22. In a panel
        // narrower than that the width stops at 0 instead of going negative.
        const QRect textRect(rect.left() + 30, rect.top() + 2, qMax(0, rect.width() - 30), qMax(0, rect.height() - 2));
        canvas->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, xStatusText[k]);
    }
    QIcon image = sData ? sData->Image(QStringLiteral("MainImages"), icon) : QIcon();
    // The style's own icon stands in when the data module or the picture is not there.
    if (image.isNull())
        image = bar->style()->standardIcon(fallback);
    image.paint(canvas, QRect(rect.left() + 6, rect.top() + 2, 16, 16));
}
