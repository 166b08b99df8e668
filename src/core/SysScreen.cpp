/*
 * Gives screens their common opening, activation and closing behaviour, and keeps the map from
 * screen code to factory that scr_Create uses. A code must be registered before it can be created.
 */
#include "SysScreen.h"

#include "SysMDI.h"
#include "SysTeardown.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>

TQorScreen::TQorScreen(const QString& screenCode, QWidget* parent) : QWidget(parent), m_code(screenCode)
{
    setObjectName("frm" + screenCode);
    // Qt deletes the screen once a close is accepted, so it must live on the heap and pointers to
    // it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

TQorScreen::~TQorScreen() { sg_DisconnectFrom(this); }

void TQorScreen::CommandKey(int character) { Q_UNUSED(character); }

void TQorScreen::Activated() { smdi_SetMainButtons(ActiveMask); }

void TQorScreen::Deactivated() { smdi_SetMainButtons(InactiveMask); }

void TQorScreen::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The flag lets the clean-up below run once, however many close events arrive.
    if (m_closing)
        return;
    m_closing = true;
    smdi_RemoveOpenForm(Hint);
    // A screen that closes itself takes its frame in the main window along.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
}

TModalScreen::TModalScreen(const QString& screenCode, QWidget* parent)
    : QDialog(parent), m_code(screenCode), m_menu(new QMenu(this))
{
    setObjectName("frm" + screenCode);
    m_menu->setObjectName("systemMenu");
    smdi_AddReferenceItem(m_menu, screenCode);
}

void TModalScreen::contextMenuEvent(QContextMenuEvent* e)
{
    // popup returns at once, so the menu has to outlive this call; the dialog owns it.
    m_menu->popup(e->globalPos());
    e->accept();
}

namespace {
QMap<QString, TScreenFactory>& registry()
{
    static QMap<QString, TScreenFactory> r;
    return r;
}
} // namespace

// Registering a code again replaces its earlier factory.
void scr_Register(const QString& code, TScreenFactory factory) { registry().insert(code, std::move(factory)); }

bool scr_Registered(const QString& code) { return registry().contains(code); }

QStringList scr_RegisteredCodes() { return registry().keys(); }

TQorScreen* scr_Create(const QString& code)
{
    // constFind leaves the map unchanged for an unknown code, where operator[] on a non-const map
    // would add an empty factory.
    const auto it = registry().constFind(code);
    return it == registry().constEnd() ? nullptr : (*it)();
}

#include "forms/CMN010.h"
#include "forms/CMN012.h"
#include "forms/CMN900.h"
#include "forms/CMN901.h"
#include "forms/QOR710.h"

void sys_RegisterCoreScreens()
{
    TfrmCMN010::Register();
    TfrmCMN012::Register();
    TfrmCMN900::Register();
    TfrmCMN901::Register();
    TfrmQOR710::Register();
}
