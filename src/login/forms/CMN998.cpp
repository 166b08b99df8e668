/*
 * Shows the module list as a small modal table and acts on the row that is picked. The first show
 * event calls BuildGrid, which runs the module query, looks up each module's window title through
 * GetExeDesc and sizes the dialog to the row count. A double click or Enter leads to Select, which
 * reads the program and title back from the two hidden columns, so the table itself holds the
 * state between loading and choosing.
 */
#include "CMN998.h"

#include "DataUCMN.h"
#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysLoginReads.h"
#include "SysMachine.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "platform/Launcher.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {
const QString kScreen = QStringLiteral("CMN998");
}

TfrmCMN998::TfrmCMN998(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmCMN998");
    setWindowTitle(QStringLiteral("Swop Modules"));
    grdModules = new QTableWidget(0, 4, this);
    grdModules->setObjectName("grdModules");
    grdModules->setHorizontalHeaderLabels({"Module", "Module Name", "Pgm", "Window Title"});
    grdModules->verticalHeader()->setVisible(false);
    // BuildGrid's height formula counts on 25 pixels for a row and for the header, so these sizes
    // and that formula must change together.
    grdModules->verticalHeader()->setDefaultSectionSize(25);
    grdModules->verticalHeader()->setMinimumSectionSize(25);
    grdModules->horizontalHeader()->setFixedHeight(25);
    grdModules->horizontalHeader()->setStretchLastSection(true);
    grdModules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdModules->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdModules->setSelectionMode(QAbstractItemView::SingleSelection);
    grdModules->setColumnWidth(0, 70);
    grdModules->setColumnWidth(1, 230);
    grdModules->installEventFilter(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grdModules);
    setFixedWidth(340);
    connect(grdModules, &QTableWidget::cellDoubleClicked, this,
            [this] { sg_Guard(kScreen, "grdModulesDblClick", [this] { Select(); }); });
}

void TfrmCMN998::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events can come again, for instance when a minimised window is restored; a second load
    // would rebuild the list and lose the selected row.
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kScreen, "BuildGrid", [this] { BuildGrid(); });
}

void TfrmCMN998::BuildGrid()
{
    // Set here as well, so that a direct call before the dialog is shown is not followed by a
    // second load from showEvent.
    m_shown = true;
    grdModules->setRowCount(0);
    TQuery q(QStringLiteral("qryModules"), &cData->CorvaneCommon);
    lgn_PrepareSwitchModules(q);
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError("100032", "SQL Error on Table: SysModules :-\r" + e.Message, kScreen, "BuildGrid");
    }
    // After a failed open the rows are skipped but the sizing below still runs: an empty list
    // gives (0 + 1) * 25 + 100 = 125 pixels, four modules give 225.
    if (q.Active()) {
        for (q.First(); !q.Eof(); q.Next()) {
            const int row = grdModules->rowCount();
            grdModules->insertRow(row);
            const QString mod = q.FieldByName("ModCode").AsString();
            grdModules->setItem(row, 0, new QTableWidgetItem(mod));
            grdModules->setItem(row, 1, new QTableWidgetItem(q.FieldByName("ModName").AsString()));
            grdModules->setItem(row, 2, new QTableWidgetItem(q.FieldByName("EXEName").AsString()));
            grdModules->setItem(row, 3, new QTableWidgetItem(GetExeDesc(mod)));
        }
        q.Close();
    }
    grdModules->setColumnHidden(2, true);
    grdModules->setColumnHidden(3, true);
    // The header row and one row of 25 pixels a module, and 100 for the frame.
    setFixedHeight((grdModules->rowCount() + 1) * 25 + 100);
    if (grdModules->rowCount() > 0)
        grdModules->selectRow(0);
    grdModules->setFocus();
}

// Borrows the shared vcLoadQuery1, so it is closed and its parameters cleared before the new
// statement is prepared. BuildGrid calls this while its own query is open, which works because
// that one is a separate TQuery. With no menu entry or a failed read the title stays empty and the
// module is still listed.
QString TfrmCMN998::GetExeDesc(const QString& modCode)
{
    TQuery& q = cData->vcLoadQuery1;
    q.Close();
    q.Params.clear();
    lgn_PrepareMenuEntry(q, modCode);
    QString title;
    try {
        q.Open();
        if (!q.IsEmpty())
            title = q.FieldByName("DisplayName").AsString();
    } catch (const EQorError& e) {
        sg_ShowError("100033", "SQL Error on Table: vcMainMenu :-\r" + e.Message, kScreen, "GetExeDesc");
    }
    q.Close();
    return title;
}

void TfrmCMN998::Select()
{
    // With no current row, or a missing cell, the helper below yields an empty string, so Select
    // on an empty list returns and leaves the dialog open.
    const int row = grdModules->currentRow();
    const auto cell = [this, row](int c) {
        const QTableWidgetItem* item = row >= 0 ? grdModules->item(row, c) : nullptr;
        return item ? item->text() : QString();
    };
    if (cell(0).trimmed().isEmpty())
        return;
    // The title in column 3 decides the path: a window found under it is raised by its handle,
    // which arrives as text, and only otherwise is the program in column 2 started. Both paths end
    // in accept.
    const QString handle = smc_FindRunningApp(cell(3));
    if (!handle.isEmpty()) {
        plat::RaiseAppWindow(handle.toLongLong());
    } else if (!cell(2).trimmed().isEmpty()) {
        sg_SetCursor("BUSY");
        // The peers read the log-in from their command line, which other
        // local users can see; the suite's own programs take it from the
        // environment as well.
        const QStringList login{xUserCode, xUserPswd, QString::number(xDBRecID), xCO, xBranch};
        plat::StartProgramWithEnvironment(cell(2).trimmed(), login,
                                          {{QString::fromLatin1(kLogInEnvironment), login.join('\n')}});
        sg_SetCursor("RESET");
    }
    accept();
}

// The focused table gets the keys first, hence the filter. Returning true keeps Enter from also
// reaching the table; other keys pass on.
bool TfrmCMN998::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdModules && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sg_Guard(kScreen, "grdModulesKeyDown", [this] { Select(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmCMN998::Register()
{
    // exec blocks until the dialog closes, so a stack object suffices. The answer is empty either
    // way: the caller cannot tell a choice from an Escape.
    dlg_RegisterScreen(kScreen, [](const TDialogRequest&) {
        TfrmCMN998 f(QApplication::activeWindow());
        f.move(sg_CentreLeft(&f, 0), sg_CentreTop(&f, 0));
        f.exec();
        return TDialogAnswer{};
    });
}
