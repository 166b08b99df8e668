/*
 * Shows one till's documents for one date in a child window and leaves the reading, grid and sums
 * to a TTillDayList. The first show event makes the list take its till and date from xRetStr and
 * then build its grid. Tool commands reach the list through CommandKey.
 */
#include "POS100C.h"

#include "SysGuard.h"
#include "TillDayList.h"
#include "SysFormWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
const QString kCode = QStringLiteral("POS100C");
}

TfrmPOS100C::TfrmPOS100C(QWidget* parent) : TQorScreen(kCode, parent)
{
    setObjectName("frmPOS100C");
    setWindowTitle(QStringLiteral("Point of Sale : Till Document Activity"));
    ActiveMask = QStringLiteral("YYYYNYNNNN");
    InactiveMask = QStringLiteral("NNNNNNNNNN");
    HasCommands = true;
    TTillSideBar bar(this, kCode);
    bar.Heading(QStringLiteral("Options"));
    bar.Button(QStringLiteral("Exit"), "btnExit", "Esc", [this] { close(); });
    List = new TTillDayList(TTillDayList::TKind::Documents, kCode, this);
    auto* body = new QHBoxLayout(this);
    body->addWidget(bar.Widget());
    body->addWidget(List, 1);
    resize(1100, 480);
}

void TfrmPOS100C::showEvent(QShowEvent* e)
{
    TQorScreen::showEvent(e);
    if (m_shown)
        return;
    // Set before loading, so that a later show event does not load the list again.
    m_shown = true;
    sg_Guard(kCode, "FormShow", [this] {
        // The till and date must be taken over before BuildGrid, which lists the documents for
        // them.
        List->TakeRetStr();
        List->BuildGrid();
    });
}

void TfrmPOS100C::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TQorScreen::keyPressEvent(e);
}

void TfrmPOS100C::CommandKey(int character) { List->GridCommand(character); }

void TfrmPOS100C::Register()
{
    scr_Register(kCode, [] { return new TfrmPOS100C; });
}
