/*
 * Shows one till's payouts for one date in a modal dialog around a TTillDayList of the Payouts
 * kind. The first show event makes the list take the till and date from xRetStr and build its
 * grid, so the caller has to fill xRetStr before asking for the dialog.
 */
#include "POS100E.h"

#include "SysFuncGlobal.h"
#include "SysGuard.h"
#include "SysMessages.h"
#include "TillDayList.h"
#include "SysFormWidgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace {
const QString kCode = QStringLiteral("POS100E");
}

TfrmPOS100E::TfrmPOS100E(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPOS100E");
    setWindowTitle(QStringLiteral("Point of Sale : Till Payouts"));
    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { reject(); });
    List = new TTillDayList(TTillDayList::TKind::Payouts, kCode, this);
    auto* body = new QHBoxLayout(this);
    body->addWidget(bar.Widget());
    body->addWidget(List, 1);
    resize(820, 420);
}

void TfrmPOS100E::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // The list needs its till and date before it can build the grid.
        List->TakeRetStr();
        List->BuildGrid();
    });
}

void TfrmPOS100E::CommandKey(int character) { List->GridCommand(character); }

void TfrmPOS100E::keyPressEvent(QKeyEvent* e)
{
    // Enter belongs to the date box; it must not close the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmPOS100E::Register()
{
    // The request is ignored, since the input comes through xRetStr, and the answer is empty.
    dlg_RegisterScreen(kCode, [](const TDialogRequest&) {
        TfrmPOS100E f(QApplication::activeWindow());
        f.exec();
        return TDialogAnswer{};
    });
}
